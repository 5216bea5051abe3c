import QtQuick
import Quellmare

// One colour swatch of a designer: its title, the colour (tap to pick) and a dice for a random one.
Item {
    id: swatch
    property ColorInput input
    implicitWidth: 150
    implicitHeight: 150

    Text {
        id: caption
        anchors.horizontalCenter: parent.horizontalCenter
        text: swatch.input ? swatch.input.title : ""
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }
    Rectangle {
        id: colorBox
        objectName: "colorSwatch"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: caption.bottom
        anchors.topMargin: 6
        width: 96
        height: 72
        radius: Theme.radius - 4
        color: swatch.input ? swatch.input.color : "white"
        border.color: pickArea.containsMouse ? Theme.gold : Theme.leatherDark
        border.width: Theme.border
        Text {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 4
            text: "\u270e"
            color: Theme.cream
            style: Text.Outline
            styleColor: Theme.ink
            font.pixelSize: Theme.fontSmall
        }
        PressArea {
            id: pickArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: if (swatch.input) swatch.input.ClickColor()
        }
    }
    GameButton {
        objectName: "randomButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: colorBox.bottom
        anchors.topMargin: 8
        implicitWidth: 120
        implicitHeight: 42
        text: "Random"
        face: Theme.cream
        edge: Theme.inkSoft
        onClicked: if (swatch.input) swatch.input.Random()
    }
}
