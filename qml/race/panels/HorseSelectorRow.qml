import QtQuick
import Quellmare

// One horse of the picker: portrait, name, and its career, ratings and effects.
Rectangle {
    id: row
    required property int index
    readonly property HorseSelectorItem item: HorseList.row(index)

    height: 132
    radius: Theme.radius - 4
    color: area.pressed ? Theme.highlight : Theme.cream
    border.color: Theme.leather
    border.width: 2

    RunnerPortrait {
        id: portrait
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 116
        height: 116
        runnerId: row.item ? row.item.runnerId : 0
    }
    Column {
        anchors { left: portrait.right; leftMargin: 12; right: effects.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            width: parent.width
            text: row.item ? row.item.line1 : ""
            elide: Text.ElideRight
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal + 2
            font.bold: true
        }
        RichLabel {
            width: parent.width
            markup: row.item ? row.item.line2 : ""
            font.pixelSize: Theme.fontSmall
            color: Theme.inkSoft
            routeLinks: false
        }
        Text {
            width: parent.width
            text: row.item ? row.item.line3 : ""
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        RichLabel {
            width: parent.width
            markup: row.item ? row.item.line4 : ""
            font.pixelSize: Theme.fontSmall
            routeLinks: false
        }
    }
    RichLabel {
        id: effects
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        width: Math.min(220, row.width * 0.28)
        markup: row.item ? row.item.line5 : ""
        horizontalAlignment: Text.AlignRight
        font.pixelSize: Theme.fontSmall
        routeLinks: false
    }
    PressArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (row.item) row.item.Click()
    }
}
