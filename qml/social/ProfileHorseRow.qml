import QtQuick
import Quellmare

// A horse of a profile: picture, name and one line; a tap opens the horse.
Rectangle {
    id: row
    required property var modelData
    width: ListView.view ? ListView.view.width : 500
    height: 80
    radius: 8
    color: Theme.cream
    border.color: Theme.leather
    border.width: 1
    HorseStanding {
        id: picture
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 100
        height: 72
        runnerId: row.modelData.runnerId
    }
    Column {
        anchors { left: picture.right; leftMargin: 10; right: parent.right; verticalCenter: parent.verticalCenter }
        Text {
            width: parent.width
            text: row.modelData.name
            elide: Text.ElideRight
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Text {
            width: parent.width
            text: row.modelData.extraText
            elide: Text.ElideRight
            color: Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }
    PressArea {
        anchors.fill: parent
        onClicked: row.modelData.Click()
    }
}
