import QtQuick
import Quellmare

// The player's own horse, wherever runners are listed: a gold star on a dark disc, the same
// star as the tag over the horse on the track.
Rectangle {
    id: mark
    objectName: "ownMark"
    property int size: 26
    width: size
    height: size
    radius: size / 2
    color: Theme.night
    border.color: Theme.gold
    border.width: Math.max(2, size / 12)
    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -mark.size / 26
        text: "\u2605"
        color: Theme.gold
        font.family: Theme.fontFamily
        font.pixelSize: mark.size * 0.66
        font.bold: true
    }
}
