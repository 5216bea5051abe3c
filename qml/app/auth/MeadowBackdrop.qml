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
    // Rolling hills: the tops of very large circles.
    Repeater {
        model: [[-0.35, 0.55, 1.1, "#7fb653"], [0.45, 0.5, 1.2, "#78b04e"], [0.05, 0.66, 1.3, "#5ea542"],
                [0.75, 0.7, 1.0, "#58a03d"]]
        Rectangle {
            required property var modelData
            width: parent.width * modelData[2]; height: width; radius: width / 2
            x: parent.width * modelData[0]
            y: parent.height * modelData[1]
            color: modelData[3]
        }
    }
    // A lone tree on the far hill.
    Item {
        x: parent.width * 0.16; y: parent.height * 0.43
        width: parent.height * 0.12; height: parent.height * 0.2
        Rectangle { x: parent.width * 0.44; y: parent.height * 0.5; width: parent.width * 0.12; height: parent.height * 0.5; color: "#6b4426" }
        Rectangle { width: parent.width; height: width; radius: width / 2; color: "#3f8a34" }
        Rectangle { x: parent.width * 0.15; y: parent.height * 0.12; width: parent.width * 0.5; height: width; radius: width / 2; color: "#56a544" }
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
