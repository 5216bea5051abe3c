import QtQuick
import Quellmare

// One horse to bet on: number cloth, standing picture, name and payout; tap ticks it, a long
// press opens the horse.
Rectangle {
    id: row
    required property var modelData
    readonly property BetSelectorListItem item: modelData

    height: 84
    radius: Theme.radius - 4
    color: row.item.isOn ? Theme.highlight : Theme.cream
    border.color: row.item.isOn ? Theme.goldDark : Theme.leather
    border.width: 2

    Rectangle {
        id: number
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        width: 44
        height: 44
        radius: 8
        color: Theme.night
        Text {
            anchors.centerIn: parent
            text: row.item.barrier
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }
    HorseStanding {
        id: picture
        x: number.x + number.width + 6
        anchors.verticalCenter: parent.verticalCenter
        width: 110
        height: 80
        runnerId: row.item.runnerId
        number: parseInt(row.item.barrier)
    }
    OwnMark {
        id: ownMark
        visible: row.item.own
        x: number.x + number.width - 14
        y: number.y - 8
        size: 24
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: picture.right
        anchors.leftMargin: 8
        anchors.right: tick.left
        anchors.rightMargin: 8
        Text {
            width: parent.width
            text: row.item.runnerName
            elide: Text.ElideRight
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Text {
            text: row.item.odds
            color: Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }
    Rectangle {
        id: tick
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 14
        width: 38
        height: 38
        radius: 8
        color: row.item.isOn ? Theme.ok : Theme.parchment
        border.color: Theme.leatherDark
        border.width: 2
        Text {
            anchors.centerIn: parent
            visible: row.item.isOn
            text: "\u2714"
            color: Theme.cream
            font.pixelSize: 24
            font.bold: true
        }
    }
    PressArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => row.item.Press((mouse.modifiers & Qt.ShiftModifier) !== 0)
        onReleased: row.item.Release()
    }
}
