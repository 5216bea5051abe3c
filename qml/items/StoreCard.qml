import QtQuick
import Quellmare

// The frame of the town's counters (shop, market, lab): a shaded backdrop that takes every
// click, a parchment card with a leather ribbon holding the title, the balance and the close
// button. The counter's own content goes below the ribbon.
Item {
    id: root
    property string title
    property CashDisplay cashDisplay: null
    property string namePrefix: "store"
    property real cardWidth: 1180
    property real cardHeight: 690
    default property alias content: body.data
    readonly property real bodyWidth: body.width
    readonly property real bodyHeight: body.height
    signal closeClicked()

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    Rectangle {
        id: card
        width: Math.min(root.width - 40, root.cardWidth)
        height: Math.min(root.height - 30, root.cardHeight)
        anchors.centerIn: parent
        radius: Theme.radius + 6
        color: Theme.parchment
        border.color: Theme.leatherDark
        border.width: Theme.border + 1

        Rectangle {
            id: ribbon
            width: parent.width
            height: 74
            radius: Theme.radius + 6
            color: Theme.leather
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: Theme.pad + 8
                text: root.title
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle - 4
                font.bold: true
            }
            BalanceBadge {
                objectName: root.namePrefix + "Cash"
                visible: root.cashDisplay !== null
                anchors { right: closeButton.left; rightMargin: Theme.pad; verticalCenter: parent.verticalCenter }
                display: root.cashDisplay
                unit: 0.8
            }
            MapCornerButton {
                id: closeButton
                objectName: root.namePrefix + "Close"
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                scale: 0.8
                face: Theme.danger
                glyph: "\u2715"
                onClicked: root.closeClicked()
            }
        }
        Item {
            id: body
            x: Theme.pad
            y: ribbon.height + Theme.pad
            width: card.width - 2 * Theme.pad
            height: card.height - y - Theme.pad
        }
    }
}
