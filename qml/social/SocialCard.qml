import QtQuick
import Quellmare

// The parchment card the social panels sit on: a title strip, an optional close button and a
// content area that children fill.
Rectangle {
    id: card
    property string title
    property bool closable: true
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
        height: 54
        radius: Theme.radius + 2
        color: Theme.leather
        Text {
            anchors.centerIn: parent
            width: parent.width - 140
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
        Rectangle {
            objectName: "closeButton"
            visible: card.closable
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: 42
            height: 42
            radius: 21
            color: Theme.danger
            border.color: Theme.leatherDark
            border.width: 2
            Text {
                anchors.centerIn: parent
                text: "\u2715"
                color: Theme.cream
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            PressArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.closeClicked()
            }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom; margins: Theme.pad }
    }
}
