import QtQuick
import Quellmare

// A place to drop an item on (the anvil, the bin): lights up while an item hovers over it and
// also works as a button for the item picked by tap or keyboard.
Rectangle {
    id: target
    property color face: Theme.itemRepairFace
    property string title
    property string glyph
    property string hint
    signal dropped()
    signal clicked()

    radius: Theme.radius
    color: drop.containsDrag ? Qt.lighter(face, 1.3) : face
    border.color: drop.containsDrag ? Theme.itemDropHover : activeFocus ? Theme.itemSelected : Theme.ink
    border.width: drop.containsDrag || activeFocus ? 5 : 3
    activeFocusOnTab: true
    Keys.onSpacePressed: target.clicked()
    Keys.onReturnPressed: target.clicked()

    Column {
        anchors.centerIn: parent
        spacing: 2
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: target.glyph
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: 48
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: target.title
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: target.hint
            color: Theme.parchment
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall - 2
        }
    }
    DropArea {
        id: drop
        anchors.fill: parent
        keys: ["item"]
        onDropped: target.dropped()
    }
    PressTap { onTapped: target.clicked() }
}
