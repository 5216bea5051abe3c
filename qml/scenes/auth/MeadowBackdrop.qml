import QtQuick
import Quellmare

// Evening meadow behind the sign-in card: sky, sun, rolling hills and a paddock fence.
Item {
    id: meadow
    clip: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#2a4d7a" }
            GradientStop { position: 0.55; color: "#f0a35e" }
            GradientStop { position: 0.75; color: "#ffd79a" }
        }
    }
    Rectangle { // sun
        width: meadow.height * 0.28; height: width; radius: width / 2
        x: meadow.width * 0.68; y: meadow.height * 0.36
        color: "#fff1b8"
        opacity: 0.9
    }
    Repeater { // far hills
        model: 4
        Rectangle {
            required property int index
            width: parent.width * 0.7; height: parent.height * 0.5
            radius: height / 2
            x: -parent.width * 0.15 + index * parent.width * 0.33
            y: parent.height * (0.58 + (index % 2) * 0.04)
            color: "#6fa84a"
        }
    }
    Repeater { // near hills
        model: 3
        Rectangle {
            required property int index
            width: parent.width * 0.9; height: parent.height * 0.6
            radius: height / 2
            x: -parent.width * 0.3 + index * parent.width * 0.45
            y: parent.height * (0.7 + (index % 2) * 0.03)
            color: Theme.grass
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: meadow.height * 0.16
        color: Theme.grassDark
    }
    // Paddock fence along the front.
    Item {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: meadow.height * 0.1 }
        height: meadow.height * 0.12
        Repeater {
            model: 2
            Rectangle {
                required property int index
                anchors { left: parent.left; right: parent.right }
                y: parent.height * (0.2 + index * 0.35)
                height: Math.max(6, parent.height * 0.1)
                color: "#f7f1e3"
                border.color: "#b9a98a"
            }
        }
        Repeater {
            model: Math.ceil(meadow.width / 120) + 1
            Rectangle {
                required property int index
                x: index * 120 + 30
                width: Math.max(10, parent.height * 0.15); height: parent.height
                radius: 3
                color: "#fffaf0"
                border.color: "#b9a98a"
            }
        }
    }
}
