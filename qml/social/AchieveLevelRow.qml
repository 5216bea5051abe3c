import QtQuick
import Quellmare

// One level achievement of the profile: its medal (grey while locked), level and what is still
// needed or when it was unlocked.
Rectangle {
    id: row
    required property var modelData
    height: 76
    radius: 8
    color: modelData.locked ? "#e6d8b6" : Theme.cream
    border.color: modelData.locked ? "#cbb98f" : Theme.gold
    border.width: modelData.locked ? 1 : 2
    MedalArt {
        id: medal
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        height: 64
        sprite: row.modelData.medal
        tone: row.modelData.medalColor
        dim: row.modelData.locked
        // The lock mark.
        Item {
            objectName: "lockMark"
            visible: row.modelData.locked
            anchors { right: parent.right; bottom: parent.bottom }
            width: 22
            height: 26
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 0
                width: 14
                height: 16
                radius: 7
                color: "transparent"
                border.color: Theme.ink
                border.width: 3
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 15
                radius: 3
                color: Theme.ink
            }
        }
    }
    Text {
        id: title
        objectName: "title"
        anchors { left: medal.right; leftMargin: 8; right: parent.right; rightMargin: 6; top: parent.top; topMargin: 8 }
        text: row.modelData.levelText + " " + row.modelData.kindText
        elide: Text.ElideRight
        color: row.modelData.locked ? Theme.inkSoft : Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }
    Text {
        objectName: "detail"
        anchors { left: title.left; right: title.right; top: title.bottom; topMargin: 2; bottom: parent.bottom; bottomMargin: 4 }
        text: row.modelData.detail
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall - 3
    }
}
