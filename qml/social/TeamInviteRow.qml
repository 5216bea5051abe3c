import QtQuick
import Quellmare

// A pending invitation: the team's badge and name; a tap opens the team to answer.
Item {
    id: row
    required property var modelData
    width: ListView.view ? ListView.view.width : 400
    height: 76

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 4
        radius: 8
        color: area.containsMouse ? Theme.highlight : Theme.cream
        border.color: "#d9c595"
    }
    PressArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.modelData.Click()
    }
    RacingTeamIconView {
        id: badge
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -2
        width: 80
        height: 58
        icon: row.modelData.rtIcon
        onClicked: row.modelData.Click()
    }
    Text {
        anchors { left: badge.right; leftMargin: 14; right: arrow.left; verticalCenter: parent.verticalCenter; verticalCenterOffset: -2 }
        text: row.modelData.teamName
        elide: Text.ElideRight
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
        font.bold: true
    }
    Text {
        id: arrow
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        text: "View \u25b8"
        color: Theme.leather
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }
}
