import QtQuick
import Quellmare

// The framed parchment card the race-day panels sit on: a title strip, a close button and a
// content area that children fill.
Rectangle {
    id: card
    property string title
    property string subtitle
    default property alias content: body.data
    signal closeClicked()

    radius: Theme.radius + 6
    color: Theme.parchment
    border.color: Theme.leatherDark
    border.width: Theme.border + 1

    MouseArea { anchors.fill: parent } // taps on the card stay on the card

    Rectangle {
        id: strip
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.border + 1 }
        height: card.subtitle === "" ? 58 : 84
        radius: Theme.radius + 2
        color: Theme.leather
        Text {
            id: titleText
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 10; leftMargin: 70; rightMargin: 70 }
            horizontalAlignment: Text.AlignHCenter
            text: card.title
            elide: Text.ElideRight
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
            style: Text.Raised
            styleColor: Theme.leatherDark
        }
        Text {
            visible: card.subtitle !== ""
            anchors { left: parent.left; right: parent.right; top: titleText.bottom; topMargin: 2; leftMargin: 70; rightMargin: 70 }
            horizontalAlignment: Text.AlignHCenter
            text: card.subtitle
            elide: Text.ElideRight
            color: Theme.highlight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }

    MapCornerButton {
        objectName: "closeButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 6
        scale: 0.7
        face: Theme.danger
        glyph: "\u2715"
        onClicked: card.closeClicked()
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom; margins: Theme.pad }
    }
}
