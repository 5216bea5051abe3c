import QtQuick
import Quellmare

// Friends, friend requests and the player search.
Item {
    id: root
    objectName: "friendListView"
    anchors.fill: parent
    visible: FriendList.visible
    Component.onCompleted: FriendList.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    SocialCard {
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 980)
        height: Math.min(root.height - 40, 680)
        title: "Friends"
        onCloseClicked: FriendList.Close()

        Row {
            id: tabs
            spacing: 6
            Repeater {
                model: FriendList.facebookTabShown ? ["Friends", "Requests", "Search", "Facebook"] : ["Friends", "Requests", "Search"]
                SocialTab {
                    required property string modelData
                    objectName: "tab" + modelData
                    text: modelData
                    on: FriendList.currentToggle === modelData
                    onClicked: FriendList.ChangeTabs(modelData)
                }
            }
        }
        GameButton {
            objectName: "inactiveButton"
            visible: FriendList.inactiveButtonShown
            anchors.right: parent.right
            implicitWidth: 190
            height: 44
            text: FriendList.inactiveLabel
            face: Theme.cream
            edge: Theme.leather
            onClicked: FriendList.SwitchInactiveButton()
        }
        Rectangle {
            id: search
            objectName: "nameSearch"
            visible: FriendList.searchShown
            anchors { left: parent.left; right: parent.right; top: tabs.bottom; topMargin: 10 }
            height: visible ? 52 : 0
            radius: 10
            color: Theme.cream
            border.color: Theme.leather
            border.width: 2
            TextInput {
                id: searchInput
                anchors { left: parent.left; right: searchBtn.left; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 8 }
                clip: true
                maximumLength: 24
                text: FriendList.searchText
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                onTextEdited: FriendList.searchText = text
                onAccepted: FriendList.DoSearch()
                Text {
                    visible: searchInput.text === ""
                    text: "Player name (4 letters or more)"
                    color: Theme.inkSoft
                    font: searchInput.font
                }
            }
            GameButton {
                id: searchBtn
                objectName: "searchButton"
                anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                implicitWidth: 120
                height: 44
                text: "Search"
                onClicked: FriendList.DoSearch()
            }
        }
        ListView {
            id: list
            objectName: "friendRows"
            anchors { left: parent.left; right: parent.right; top: search.visible ? search.bottom : tabs.bottom; bottom: parent.bottom; topMargin: 10 }
            clip: true
            spacing: 6
            model: FriendList.rows
            delegate: FriendRow {}
        }
        Text {
            visible: list.count === 0 && FriendList.emptyText !== ""
            anchors.centerIn: list
            width: list.width - 60
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: FriendList.emptyText
            color: Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
    }
}
