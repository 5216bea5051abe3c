pragma ComponentBehavior: Bound
import QtQuick
import Quellmare

// The award card: over everything, the heading, the medal with its shine and the award's name;
// a tap anywhere (or the button) closes it and the next message shows.
Item {
    id: root
    objectName: "achievementView"
    anchors.fill: parent
    visible: Achievement.visible
    Component.onCompleted: Achievement.view = root

    Rectangle {
        anchors.fill: parent
        color: "#dd0b1420"
        MouseArea { anchors.fill: parent; onClicked: Achievement.Close() }
    }
    // Rays behind the medal.
    Repeater {
        model: 12
        Rectangle {
            required property int index
            x: root.width / 2 - width / 2
            y: medal.y + medal.height * 0.62 - height / 2
            width: 26
            height: Math.min(root.width, root.height) * 0.9
            rotation: index * 15
            color: "#14ffffff"
        }
    }
    Text {
        id: heading
        objectName: "title"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: medal.top; bottomMargin: 20 }
        width: Math.min(parent.width - 40, 900)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: Achievement.title
        color: Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLarge + 4
        font.bold: true
    }
    MedalArt {
        id: medal
        objectName: "achievementIcon"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -20
        width: Math.min(root.width, root.height) * 0.36
        height: width * 1.2
        sprite: Achievement.medal
        tone: Achievement.medalColor
        shine: Achievement.shineLocation
    }
    Text {
        id: footer
        objectName: "footer"
        anchors { horizontalCenter: parent.horizontalCenter; top: medal.bottom; topMargin: 18 }
        width: Math.min(parent.width - 40, 900)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: Achievement.footer
        color: Achievement.medalColor
        style: Text.Raised
        styleColor: "#000000"
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    GameButton {
        objectName: "closeButton"
        anchors { horizontalCenter: parent.horizontalCenter; top: footer.bottom; topMargin: 24 }
        width: 220
        text: "Hooray!"
        onClicked: Achievement.Close()
    }
}
