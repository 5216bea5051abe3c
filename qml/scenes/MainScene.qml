import QtQuick
import Quellmare

// The main scene: the race view at the back, the panels over it, the always-on-top layers last.
Item {
    id: mainScene

    Rectangle {
        anchors.fill: parent
        color: Theme.sky
    }

    Item {
        id: panelLayer
        objectName: "panelLayer"
        anchors.fill: parent
    }
}
