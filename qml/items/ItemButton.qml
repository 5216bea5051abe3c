import QtQuick
import Quellmare

// The game's button, reachable with Tab and pressed with Space or Enter.
GameButton {
    id: button
    activeFocusOnTab: visible && enabled
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: Theme.radius + 4
        visible: button.activeFocus
        color: "transparent"
        border.color: Theme.itemSelected
        border.width: 3
    }
}
