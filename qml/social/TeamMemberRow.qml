import QtQuick
import Quellmare

// A member of the team: avatar, name, leader crown, weekly wins and (for the leader) remove.
Item {
    id: row
    required property var modelData
    width: ListView.view ? ListView.view.width : 320
    height: 64

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 3
        radius: 8
        color: area.containsMouse ? Theme.highlight : Theme.cream
        border.color: "#d9c595"
        border.width: 1
    }
    PressArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.modelData.Click()
    }
    ProfilePicture {
        id: avatar
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -1
        width: 50
        height: 50
        source: row.modelData.userAvatar
    }
    Text {
        id: name
        anchors { left: avatar.right; leftMargin: 10; right: wins.left; rightMargin: 6; top: parent.top; topMargin: 8 }
        text: row.modelData.playerNameUI
        elide: Text.ElideRight
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall + 1
        font.bold: true
    }
    Text {
        objectName: "teamLeader"
        visible: row.modelData.teamLeader
        anchors { left: name.left; top: name.bottom; topMargin: 2 }
        text: "\u2605 Leader"
        color: Theme.goldDark
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall - 2
        font.bold: true
    }
    Text {
        id: wins
        anchors { right: kick.visible ? kick.left : parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        text: row.modelData.playerWins
        color: Theme.grassDark
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }
    Rectangle {
        id: kick
        objectName: "kickButton"
        visible: row.modelData.kickButton
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter; verticalCenterOffset: -1 }
        width: 40
        height: 40
        radius: 20
        color: Theme.danger
        border.color: Theme.leatherDark
        border.width: 2
        Text {
            anchors.centerIn: parent
            text: "\u2715"
            color: Theme.cream
            font.pixelSize: Theme.fontSmall
            font.bold: true
        }
        PressArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.modelData.ClickKick()
        }
    }
}
