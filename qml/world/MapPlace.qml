import QtQuick
import Quellmare

// One place on the map: its building is the tap area, its name hangs on a wooden sign. A place
// whose panel is not there yet shows a grey sign with a "soon" tag that wiggles when tapped.
Item {
    id: root
    required property var info
    readonly property bool open: info.open === true

    function tap() {
        // A closed place wiggles and says it is coming soon.
        if (!root.open)
            wiggle.restart()
        MapPanel.OpenPlace(root.info.key)
    }

    x: info.x
    y: info.y
    width: info.width
    height: info.height

    PressArea {
        id: area
        face: sign
        objectName: "place_" + root.info.key
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.open ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tap()
    }

    Item {
        id: sign
        x: root.info.signX - root.x - width / 2
        y: root.info.signY - root.y - height / 2
        width: label.implicitWidth + 2 * Theme.pad + 8
        height: 46
        scale: (area.pressed || signArea.pressed) && root.open ? 0.94
             : (area.containsMouse || signArea.containsMouse) && root.open ? 1.1 : 1
        Behavior on scale { NumberAnimation { duration: 90 } }

        // Plank edge, face and grain.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 5
            radius: 10
            color: root.open ? Theme.leatherDark : Theme.ink
            opacity: root.open ? 1 : 0.6
        }
        Rectangle {
            id: plank
            width: parent.width
            height: parent.height - 5
            radius: 10
            color: root.open ? Theme.leather : Theme.inkSoft
            border.color: root.open ? Theme.leatherDark : Theme.ink
            border.width: Theme.border
            opacity: root.open ? 1 : 0.8
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 5 }
                height: 3
                radius: 2
                color: Theme.highlight
                opacity: 0.25
            }
        }
        Text {
            id: label
            anchors.centerIn: plank
            text: root.info.label
            color: root.open ? Theme.cream : Theme.parchment
            opacity: root.open ? 1 : 0.75
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.bold: true
            style: Text.Outline
            styleColor: root.open ? Theme.leatherDark : Theme.ink
        }

        // "soon" tag pinned to the corner of a closed sign.
        Rectangle {
            id: tag
            visible: !root.open
            anchors { right: parent.right; top: parent.top; rightMargin: -14; topMargin: -16 }
            width: soon.implicitWidth + 14
            height: soon.implicitHeight + 4
            radius: height / 2
            rotation: 12
            color: Theme.gold
            border.color: Theme.goldDark
            border.width: 2
            Text {
                id: soon
                anchors.centerIn: parent
                text: qsTr("soon")
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
            SequentialAnimation {
                id: wiggle
                NumberAnimation { target: tag; property: "rotation"; to: -10; duration: 70 }
                NumberAnimation { target: tag; property: "rotation"; to: 26; duration: 90 }
                NumberAnimation { target: tag; property: "rotation"; to: 4; duration: 80 }
                NumberAnimation { target: tag; property: "rotation"; to: 12; duration: 60 }
            }
        }

        PressArea {
            id: signArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: root.open ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.tap()
        }
    }
}
