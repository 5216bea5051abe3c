import QtQuick
import Quellmare

// A racing team: badge, description and statistics, the golden-hay gauge of the own team, the
// answer buttons on the left; the members in the middle; the team's message log on the right.
Item {
    id: root
    objectName: "teamDetailView"
    anchors.fill: parent
    visible: TeamDetailPanel.visible
    Component.onCompleted: TeamDetailPanel.view = root
    readonly property bool tall: height > width

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    SocialCard {
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1200)
        height: Math.min(root.height - 40, root.tall ? 1200 : 680)
        title: TeamDetailPanel.teamName
        onCloseClicked: TeamDetailPanel.Close()

        Item {
            id: info
            width: root.tall ? parent.width : 360
            height: root.tall ? 430 : parent.height

            RacingTeamIconView {
                id: badge
                objectName: "rtIcon"
                width: 118
                height: 86
                icon: TeamDetailPanel.rtIcon
            }
            Text {
                objectName: "teamDescription"
                anchors { left: badge.right; leftMargin: 12; right: parent.right; top: parent.top }
                height: badge.height
                text: TeamDetailPanel.teamDescription
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 4
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.italic: true
            }
            Rectangle {
                id: statsBox
                anchors { left: parent.left; right: parent.right; top: badge.bottom; topMargin: 10 }
                height: 64
                radius: 8
                color: "#eadbb5"
                Text {
                    objectName: "teamStatsLeft"
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    text: TeamDetailPanel.teamStatsLeft
                    lineHeight: 1.15
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                }
                Text {
                    objectName: "teamStatsRight"
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    horizontalAlignment: Text.AlignRight
                    text: TeamDetailPanel.teamStatsRight
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
            }
            Rectangle {
                id: hay
                objectName: "goldenHayGO"
                visible: TeamDetailPanel.goldenHayShown
                anchors { left: parent.left; right: parent.right; top: statsBox.bottom; topMargin: 10 }
                height: 124
                radius: 8
                color: Theme.night
                border.color: TeamDetailPanel.hayReady ? Theme.gold : Theme.leatherDark
                border.width: 2
                HaystackArt {
                    id: stack
                    objectName: "haystack"
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 118
                    height: 96
                    brightness: TeamDetailPanel.haystackBrightness
                }
                Text {
                    id: hayTitle
                    anchors { left: stack.right; leftMargin: 12; right: parent.right; rightMargin: 10; top: parent.top; topMargin: 12 }
                    text: "Dizaza Zov"
                    color: Theme.gold
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                }
                Rectangle {
                    id: bar
                    anchors { left: hayTitle.left; right: hayTitle.right; top: hayTitle.bottom; topMargin: 8 }
                    height: 26
                    radius: 13
                    color: "#33ffffff"
                    Rectangle {
                        objectName: "hayProgress"
                        width: Math.max(parent.height, parent.width * TeamDetailPanel.hayProgress)
                        visible: TeamDetailPanel.hayProgress > 0
                        height: parent.height
                        radius: parent.radius
                        color: Theme.gold
                    }
                    Text {
                        objectName: "hayProgressText"
                        anchors.centerIn: parent
                        text: TeamDetailPanel.hayReady ? TeamDetailPanel.hayProgressText : TeamDetailPanel.hayProgressText + " / 100"
                        color: Theme.ink
                        style: Text.Outline
                        styleColor: Theme.cream
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                        font.bold: true
                    }
                }
                Text {
                    anchors { left: hayTitle.left; right: hayTitle.right; top: bar.bottom; topMargin: 8 }
                    text: TeamDetailPanel.hayReady ? "Tap the haystack to search it!" : "Collect 100 to search a haystack."
                    wrapMode: Text.WordWrap
                    color: Theme.cream
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall - 2
                }
                PressArea {
                    yOffset: 0.02
                    anchors.fill: parent
                    enabled: TeamDetailPanel.hayReady
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: TeamDetailPanel.ClickSearchHaystack()
                }
            }
            Row {
                anchors { left: parent.left; bottom: parent.bottom }
                spacing: 10
                GameButton {
                    objectName: "btnAccept"
                    visible: TeamDetailPanel.btnAccept
                    width: 170
                    text: "Accept"
                    face: Theme.ok
                    edge: Theme.grassDark
                    textColor: Theme.cream
                    onClicked: TeamDetailPanel.ClickAccept()
                }
                GameButton {
                    objectName: "btnDecline"
                    visible: TeamDetailPanel.btnDecline
                    width: 170
                    text: "Decline"
                    face: Theme.cream
                    edge: Theme.leather
                    onClicked: TeamDetailPanel.ClickDecline()
                }
                GameButton {
                    objectName: "btnLeave"
                    visible: TeamDetailPanel.btnLeave
                    width: 200
                    text: "Leave Team"
                    face: Theme.cream
                    edge: Theme.leather
                    onClicked: TeamDetailPanel.ClickLeave()
                }
                GameButton {
                    objectName: "btnDisband"
                    visible: TeamDetailPanel.btnDisband
                    width: 200
                    text: "Disband Team"
                    face: Theme.danger
                    edge: Theme.leatherDark
                    textColor: Theme.cream
                    onClicked: TeamDetailPanel.ClickDisband()
                }
            }
        }

        Item {
            id: membersArea
            x: root.tall ? 0 : info.width + Theme.pad
            y: root.tall ? info.height + Theme.pad : 0
            width: root.tall ? parent.width : (parent.width - info.width - 2 * Theme.pad) * 0.45
            height: root.tall ? (parent.height - info.height - 2 * Theme.pad) * 0.4 : parent.height
            Text {
                id: membersTitle
                text: "Members (" + TeamDetailPanel.members.count + ")"
                color: Theme.leatherDark
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            ListView {
                objectName: "rListView"
                anchors { left: parent.left; right: parent.right; top: membersTitle.bottom; topMargin: 6; bottom: parent.bottom }
                clip: true
                spacing: 2
                model: TeamDetailPanel.members
                delegate: TeamMemberRow {}
            }
        }

        Item {
            x: root.tall ? 0 : membersArea.x + membersArea.width + Theme.pad
            y: root.tall ? membersArea.y + membersArea.height + Theme.pad : 0
            width: root.tall ? parent.width : parent.width - x
            height: root.tall ? parent.height - y : parent.height
            Text {
                id: logTitle
                text: "Team Messages"
                color: Theme.leatherDark
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Rectangle {
                objectName: "teamLogContainer"
                anchors { left: parent.left; right: parent.right; top: logTitle.bottom; topMargin: 6
                          bottom: entry.visible ? entry.top : parent.bottom; bottomMargin: entry.visible ? 8 : 0 }
                radius: 10
                color: Theme.cream
                border.color: "#d9c595"
                clip: true
                ListView {
                    id: log
                    anchors.fill: parent
                    anchors.margins: 6
                    spacing: 2
                    model: TeamDetailPanel.logRows
                    delegate: ChatLineRow {}
                    Connections {
                        target: TeamDetailPanel
                        function onLogScrollToEnd() { log.positionViewAtEnd() }
                    }
                }
                Text {
                    visible: TeamDetailPanel.logRows.count === 0
                    anchors.centerIn: parent
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: entry.visible ? "No messages yet. Say hello to your team!" : "Only members read the team's messages."
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
            }
            Rectangle {
                id: entry
                objectName: "chatEntryContainer"
                visible: TeamDetailPanel.chatEntryShown
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 52
                radius: 10
                color: Theme.cream
                border.color: input.activeFocus ? Theme.gold : Theme.leather
                border.width: 2
                TextInput {
                    id: input
                    objectName: "InputFieldChat"
                    anchors { left: parent.left; right: send.left; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 8 }
                    enabled: !TeamDetailPanel.chatEntryLocked
                    maximumLength: 200
                    clip: true
                    text: TeamDetailPanel.chatText
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall + 1
                    onTextEdited: TeamDetailPanel.chatText = text
                    onAccepted: TeamDetailPanel.OnEnterSend()
                    Text {
                        visible: input.text === ""
                        text: TeamDetailPanel.chatEntryLocked ? "Sent!" : "Write to your team\u2026"
                        color: Theme.inkSoft
                        font: input.font
                    }
                }
                GameButton {
                    id: send
                    objectName: "sendChatBtn"
                    anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                    width: 100
                    height: 44
                    enabled: !TeamDetailPanel.chatEntryLocked
                    text: "Send"
                    onClicked: TeamDetailPanel.ClickSendChat()
                }
            }
        }
    }
}
