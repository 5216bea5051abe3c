import QtQuick
import Quellmare

// Round button for the map's top corners; sinks when pressed.
Item {
    id: button
    property string glyph
    property color face: Theme.sky
    signal clicked()

    width: 64
    height: 68

    Rectangle {
        y: 6
        width: 64
        height: 64
        radius: 32
        color: Theme.night
        opacity: 0.85
    }
    Rectangle {
        id: top
        y: area.press.down ? 5 : 0
        width: 64
        height: 64
        radius: 32
        color: area.containsMouse ? Qt.lighter(button.face, 1.15) : button.face
        border.color: Theme.cream
        border.width: Theme.border
        Rectangle {
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 6 }
            width: 40
            height: 18
            radius: 9
            color: Theme.cream
            opacity: 0.22
        }
        Text {
            anchors.centerIn: parent
            text: button.glyph
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: 36
            font.bold: true
            style: Text.Outline
            styleColor: Theme.night
        }
    }
    PressArea {
        id: area
        face: null
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
