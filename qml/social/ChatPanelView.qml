import QtQuick
import Quellmare

// The chat as a popup over the game (wide screens). On a tall screen the chat's content
// (ChatView) is placed below the race view instead and this popup stays hidden.
Item {
    id: root
    objectName: "chatPanelView"
    anchors.fill: parent
    visible: ChatPanel.visible && !ChatPanel.tall
    Component.onCompleted: ChatPanel.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent; onClicked: ChatPanel.Close() }
    }
    SocialCard {
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1180)
        height: Math.min(root.height - 40, 680)
        title: "Country Chat"
        closable: ChatPanel.closeShown
        onCloseClicked: ChatPanel.Close()
        ChatView { anchors.fill: parent }
    }
}
