import QtQuick
import Quellmare

// The chat's content, usable in any rectangle: the lines with the input row (or the notice for
// age-restricted players) and the players in the country. The popup and the tall screen's
// permanent chat both place this.
Rectangle {
    id: root
    objectName: "chatView"
    color: Theme.parchment
    radius: Theme.radius
    readonly property bool narrow: width < 700

    Connections {
        target: ChatPanel
        function onScrollRequested(toTop) {
            if (toTop)
                lines.positionViewAtBeginning()
            else
                lines.positionViewAtEnd()
        }
        function onFocusInput() { input.forceActiveFocus() }
    }

    // The line area.
    Item {
        id: lineArea
        x: Theme.pad / 2
        y: Theme.pad / 2
        width: (root.narrow ? root.width * 0.62 : root.width * 0.68) - Theme.pad
        height: root.height - Theme.pad

        Item {
            objectName: "lineAreaActive"
            anchors.fill: parent
            visible: ChatPanel.lineAreaShown && !ChatPanel.noCountryShown

            Rectangle {
                id: entry
                objectName: "chatEntry"
                width: parent.width
                height: 52
                y: ChatPanel.reversed ? 0 : parent.height - height
                radius: 10
                color: Theme.cream
                border.color: Theme.leather
                border.width: 2
                opacity: ChatPanel.entryEnabled ? 1 : 0.6

                TextInput {
                    id: input
                    objectName: "chatInput"
                    anchors { left: parent.left; right: send.left; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 8 }
                    enabled: ChatPanel.entryEnabled
                    maximumLength: 60
                    clip: true
                    text: ChatPanel.inputText
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall + 1
                    onTextEdited: ChatPanel.inputText = text
                    onAccepted: ChatPanel.OnEnterSend()
                    Text {
                        visible: input.text === ""
                        text: "Say something to the country\u2026"
                        color: Theme.inkSoft
                        font: input.font
                    }
                }
                GameButton {
                    id: send
                    objectName: "sendChatBtn"
                    anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                    implicitWidth: 96
                    height: 44
                    enabled: ChatPanel.entryEnabled
                    text: "Send"
                    onClicked: ChatPanel.ClickSendChat()
                }
            }

            Rectangle {
                anchors { left: parent.left; right: parent.right }
                y: ChatPanel.reversed ? entry.height + 6 : 0
                height: parent.height - entry.height - 6
                radius: 10
                color: Theme.cream
                border.color: Theme.leather
                border.width: 1
                clip: true

                ListView {
                    id: lines
                    objectName: "chatLines"
                    anchors.fill: parent
                    anchors.margins: 4
                    model: ChatPanel.lines
                    delegate: ChatLineRow {}
                    onDraggingChanged: ChatPanel.dragging = dragging
                }
                Text {
                    visible: lines.count === 0
                    anchors.centerIn: parent
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "No one has spoken here today. Say hello!"
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
            }
            GameButton {
                objectName: "directionButton"
                visible: ChatPanel.directionShown
                anchors { right: parent.right; rightMargin: 8 }
                y: ChatPanel.reversed ? entry.height + 12 : 8
                implicitWidth: 48
                height: 40
                text: ChatPanel.reversed ? "\u2193" : "\u2191"
                onClicked: ChatPanel.ClickReverse()
            }
        }

        // Age-restricted players see the player list only.
        Rectangle {
            objectName: "lineAreaInactive"
            anchors.fill: parent
            visible: !ChatPanel.lineAreaShown && !ChatPanel.noCountryShown
            radius: 10
            color: Theme.cream
            Text {
                anchors.centerIn: parent
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Chat is not available on this account.\nYou can still see who is racing in this country."
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }
        Rectangle {
            objectName: "noCountryPrompt"
            anchors.fill: parent
            visible: ChatPanel.noCountryShown
            radius: 10
            color: Theme.cream
            Text {
                anchors.centerIn: parent
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Travel to a country at the airport to chat with its players."
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }
    }

    // The players in the country.
    Item {
        anchors { left: lineArea.right; leftMargin: Theme.pad / 2; right: parent.right; rightMargin: Theme.pad / 2 }
        y: Theme.pad / 2
        height: root.height - Theme.pad
        Text {
            id: count
            objectName: "playerCount"
            width: parent.width
            text: ChatPanel.playerCount !== "" ? ChatPanel.playerCount : "Players in country"
            elide: Text.ElideRight
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            font.bold: true
        }
        ListView {
            objectName: "chatUsers"
            anchors { left: parent.left; right: parent.right; top: count.bottom; bottom: parent.bottom; topMargin: 6 }
            clip: true
            spacing: 4
            model: ChatPanel.users
            delegate: ChatUserRow {}
        }
    }
}
