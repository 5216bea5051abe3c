import QtQuick
import Quellmare

// One ranking row: rank medal, name, score; a tap opens the player, horse or team.
Item {
    id: row
    required property var modelData
    required property int index
    width: ListView.view ? ListView.view.width : 500
    height: 48

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 2
        radius: 6
        color: area.containsMouse ? Theme.highlight : row.index % 2 ? "#f7ecd2" : Theme.cream
    }
    PressArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.modelData.Click()
    }
    Rectangle {
        id: rank
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -1
        width: 38
        height: 38
        radius: 19
        readonly property int n: Number(row.modelData.rankTxt)
        color: n === 1 ? "#FFEB36" : n === 2 ? "#D0DCE0" : n === 3 ? "#CF9A3A" : Theme.parchment
        border.color: n <= 3 ? Theme.goldDark : "#d9c595"
        border.width: 2
        Text {
            objectName: "rankTxt"
            anchors.centerIn: parent
            text: row.modelData.rankTxt
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: text.length > 2 ? Theme.fontSmall - 3 : Theme.fontSmall
            font.bold: true
        }
    }
    Text {
        objectName: "nameTxt"
        anchors { left: rank.right; leftMargin: 12; right: score.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        text: row.modelData.nameTxt
        elide: Text.ElideRight
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall + 1
        font.bold: true
    }
    Text {
        id: score
        objectName: "scoreTxt"
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        text: row.modelData.scoreTxt
        color: Theme.grassDark
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall + 1
        font.bold: true
    }
}
