import QtQuick
import Quellmare

// A small labelled number of the horse's record.
Rectangle {
    id: tile
    property string label
    property string value
    width: 112
    height: 62
    radius: 10
    color: Theme.cream
    border.color: Theme.goldDark
    border.width: 2
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        text: tile.value
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLarge - 4
        font.bold: true
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        text: tile.label
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall - 2
    }
}
