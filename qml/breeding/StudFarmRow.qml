import QtQuick
import Quellmare

// One stallion of a search: standing picture, name and age line, the fee on the right.
Rectangle {
    id: row
    required property var modelData
    readonly property StudFarmListItem item: modelData
    property bool selected: false

    height: 84
    radius: Theme.radius - 6
    color: area.pressed || row.selected ? Theme.highlight : Theme.cream
    border.color: row.selected ? Theme.goldDark : Theme.leather
    border.width: row.selected ? 3 : 2

    HorseStanding {
        id: picture
        objectName: "studStanding"
        visible: row.item.hasPortrait
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 104
        height: 76
        runnerId: row.item.runnerId
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: picture.right
        anchors.leftMargin: 10
        anchors.right: cost.left
        anchors.rightMargin: 8
        spacing: 2
        Row {
            spacing: 8
            width: parent.width
            Text {
                width: Math.min(implicitWidth, parent.width - (dna.visible ? dna.width + 8 : 0))
                text: row.item.name
                elide: Text.ElideRight
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            DnaBadge {
                id: dna
                visible: row.item.dna
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Text {
            width: parent.width
            text: row.item.info
            elide: Text.ElideRight
            color: Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }
    Text {
        id: cost
        objectName: "studRowCost"
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 14
        text: row.item.cost
        color: Theme.grassDark
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLarge - 4
        font.bold: true
    }
    PressArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.item.Click()
    }
}
