import QtQuick
import Quellmare

// The game's chunky button: a raised face that sinks when pressed, with the tap sound.
Item {
    id: button
    property alias text: label.text
    property color face: Theme.gold
    property color edge: Theme.goldDark
    property color textColor: Theme.ink
    property bool enabledLook: enabled
    property int fontSize: Theme.fontNormal
    // The button Enter presses: ringed, so the player sees which answer the key gives.
    property bool isDefault: false
    signal clicked()

    implicitWidth: Math.max(160, label.implicitWidth + 2 * Theme.pad)
    implicitHeight: Theme.buttonHeight
    opacity: enabled ? 1 : 0.5

    Rectangle {
        objectName: "defaultRing"
        visible: button.isDefault
        anchors.fill: parent
        anchors.margins: -5
        radius: Theme.radius + 5
        color: "transparent"
        border.color: Theme.highlight
        border.width: 3
    }
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 6
        radius: Theme.radius
        color: button.edge
    }
    ButtonPress {
        id: press
        target: face
        interactable: button.enabled
        yOffset: 5 / Theme.buttonHeight
        buttonPress: "tap"
    }
    // The face's holder: the press moves what is inside it.
    Item {
        id: face
        anchors.fill: parent
        Rectangle {
            id: top
            width: parent.width
            height: parent.height - 6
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
                font.pixelSize: button.fontSize
                font.bold: true
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: press.OnPointerDown()
        onReleased: press.OnPointerUp()
        onCanceled: press.OnPointerUp()
        onClicked: button.clicked()
    }
}
