import QtQuick
import Quellmare
import "../core"

// The main scene: the race view at the back, the panels over it, the always-on-top layers last.
Item {
    id: mainScene
    Component.onCompleted: GameManager.StartMain()

    Rectangle {
        anchors.fill: parent
        color: Theme.sky
    }

    Item {
        id: panelLayer
        objectName: "panelLayer"
        anchors.fill: parent
    }

    LoadingOverlay {}
}
