import QtQuick
import Quellmare

// The game's chunky button: a raised face that sinks when pressed.
Item {
    id: button
    property alias text: label.text
    property color face: Theme.gold
    property color edge: Theme.goldDark
    property color textColor: Theme.ink
    property bool enabledLook: enabled
    signal clicked()

    implicitWidth: Math.max(160, label.implicitWidth + 2 * Theme.pad)
    implicitHeight: Theme.buttonHeight
    opacity: enabled ? 1 : 0.5

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 6
        radius: Theme.radius
        color: button.edge
    }
    Rectangle {
        id: top
        width: parent.width
        height: parent.height - 6
        y: area.pressed ? 5 : 0
        radius: Theme.radius
        color: area.containsMouse ? Qt.lighter(button.face, 1.08) : button.face
        border.color: button.edge
        border.width: 2
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 4 }
            height: parent.height * 0.4
            radius: Theme.radius - 4
            color: "#33ffffff"
        }
        Text {
            id: label
            anchors.centerIn: parent
            color: button.textColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
