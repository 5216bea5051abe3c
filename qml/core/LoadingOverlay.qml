import QtQuick
import Quellmare

// Covers the scene while a modal request is in flight; swallows taps so nothing is pressed twice.
Item {
    id: overlay
    anchors.fill: parent
    visible: Loading.showing
    z: 1000
    Component.onCompleted: Loading.view = overlay

    Rectangle {
        anchors.fill: parent
        color: "#66000000"
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
    }
    Item {
        id: spinner
        anchors.centerIn: parent
        width: 84; height: 84
        rotation: Loading.spinnerAngle * 4
        Repeater {
            model: 8
            Rectangle {
                required property int index
                width: 14; height: 14; radius: 7
                x: parent.width / 2 - 7 + Math.cos(index * Math.PI / 4) * 32
                y: parent.height / 2 - 7 + Math.sin(index * Math.PI / 4) * 32
                color: Theme.gold
                opacity: 0.25 + index / 10
            }
        }
    }
}
