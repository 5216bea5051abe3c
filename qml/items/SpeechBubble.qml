import QtQuick
import Quellmare

// The keeper of a counter: a round face with a glyph and what they say.
Row {
    id: bubble
    property string glyph
    property string text
    spacing: 10

    Rectangle {
        width: 64
        height: 64
        radius: 32
        color: Theme.leatherDark
        border.color: Theme.gold
        border.width: 3
        Text {
            anchors.centerIn: parent
            text: bubble.glyph
            color: Theme.gold
            font.family: Theme.fontFamily
            font.pixelSize: 36
        }
    }
    Rectangle {
        width: bubble.width - 74
        height: Math.max(92, speechText.implicitHeight + 24)
        radius: Theme.radius
        color: Theme.cream
        border.color: Theme.leather
        border.width: 2
        Text {
            id: speechText
            anchors.fill: parent
            anchors.margins: 12
            verticalAlignment: Text.AlignVCenter
            text: bubble.text
            wrapMode: Text.WordWrap
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }
}
