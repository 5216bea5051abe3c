import QtQuick
import Quellmare

// One race of the race list: coloured by state, with a horseshoe when the player has a horse in
// and the own-horse star.
Rectangle {
    id: row
    required property var modelData
    readonly property RaceListItem item: modelData
    // A race the horse the list is for cannot enter: dimmed, the reason under the race.
    readonly property bool blocked: row.item.entryBlock !== ""

    height: blocked ? 66 : 52
    radius: Theme.radius - 4
    color: row.item.background
    border.color: row.item.selected ? Theme.gold : Qt.darker(row.item.background, 1.35)
    border.width: row.item.selected ? Theme.border + 1 : 2

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 3 }
        height: parent.height * 0.42
        radius: Theme.radius - 6
        color: "#22ffffff"
    }
    IconGlyph {
        id: icon
        objectName: "horseIcon"
        visible: row.item.horseIcon
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        width: 34
        height: 34
        name: "horse"
    }
    // One of the player's horses runs: the star, on the horseshoe's corner when that shows.
    OwnMark {
        visible: row.item.ownHorse
        size: row.item.horseIcon ? 20 : 30
        x: row.item.horseIcon ? icon.x + icon.width - 14 : icon.x + 2
        y: row.item.horseIcon ? icon.y + icon.height - 14 : (row.height - height) / 2
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: row.blocked ? -12 : 0
        opacity: row.blocked ? 0.75 : 1
        anchors.left: parent.left
        anchors.leftMargin: 54
        anchors.right: parent.right
        anchors.rightMargin: Theme.pad
        text: row.item.raceDescription
        elide: Text.ElideRight
        color: Theme.cream
        style: Text.Outline
        styleColor: "#55000000"
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
        font.bold: true
    }
    Rectangle {
        objectName: "entryBlock"
        visible: row.blocked
        x: 54
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        width: Math.min(blockText.implicitWidth + 16, parent.width - x - Theme.pad)
        height: 24
        radius: 12
        color: Theme.leatherDark
        Text {
            id: blockText
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: "\u2298 " + row.item.entryBlock
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall - 2
            font.bold: true
        }
    }
    PressArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.item.Click()
    }
}
