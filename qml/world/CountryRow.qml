import QtQuick
import Quellmare

// One country of the airport list: tap the row for its details, "Fly" to travel there.
Rectangle {
    id: row
    required property var modelData
    readonly property CountryListItem item: modelData
    height: 78
    radius: Theme.radius
    color: row.item.selected ? Theme.highlight : Theme.cream
    border.color: row.item.selected ? Theme.goldDark : "#d8c49a"
    border.width: 2

    PressArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.item.ClickInfo()
    }
    Column {
        anchors { left: parent.left; leftMargin: Theme.pad; right: count.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            width: parent.width
            elide: Text.ElideRight
            text: row.item.countryName
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            text: (row.item.current ? "You are here \u2022 " : "") + row.item.countryDesc
            color: row.item.current ? Theme.leatherDark : Theme.inkSoft
            font.bold: row.item.current
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall - 1
        }
    }
    Column {
        id: count
        anchors { right: go.left; rightMargin: Theme.pad; verticalCenter: parent.verticalCenter }
        width: 64
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: row.item.playerCount
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge - 4
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "players"
            color: Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall - 3
        }
    }
    GameButton {
        id: go
        objectName: "flyButton"
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        implicitWidth: 100
        implicitHeight: 50
        text: "Fly"
        face: Theme.grass
        edge: Theme.grassDark
        textColor: Theme.cream
        onClicked: row.item.ClickGo()
    }
}
