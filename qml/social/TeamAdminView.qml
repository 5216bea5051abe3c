import QtQuick
import Quellmare

// Racing-team administration: the pending invitations and a way to found a team; the designer
// (name, tag, description, tag and banner colours with a live badge) replaces the list.
Item {
    id: root
    objectName: "teamAdminView"
    anchors.fill: parent
    visible: TeamAdminPanel.visible
    Component.onCompleted: TeamAdminPanel.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    SocialCard {
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 900)
        height: Math.min(root.height - 40, 640)
        title: TeamAdminPanel.designerShown ? "Found a Racing Team" : "Racing Teams"
        onCloseClicked: TeamAdminPanel.Close()

        // Invitations.
        Item {
            anchors.fill: parent
            visible: !TeamAdminPanel.designerShown
            Text {
                id: invitesTitle
                text: "Team invitations"
                color: Theme.leatherDark
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Rectangle {
                objectName: "inviteListContainer"
                anchors { left: parent.left; right: parent.right; top: invitesTitle.bottom; topMargin: 8; bottom: create.top; bottomMargin: Theme.pad }
                radius: 10
                color: "#eadbb5"
                clip: true
                ListView {
                    anchors.fill: parent
                    anchors.margins: 6
                    model: TeamAdminPanel.inviteRows
                    delegate: TeamInviteRow {}
                }
                Text {
                    objectName: "noInvites"
                    visible: TeamAdminPanel.noInvites
                    anchors.centerIn: parent
                    width: parent.width - 60
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "No team has invited you yet.\nFound your own team and invite your friends!"
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
            }
            GameButton {
                id: create
                objectName: "createTeamButton"
                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
                width: 300
                text: "Found a Team"
                onClicked: TeamAdminPanel.InitTeamDesigner()
            }
        }

        // The designer.
        Item {
            objectName: "teamDesignerGO"
            anchors.fill: parent
            visible: TeamAdminPanel.designerShown
            Column {
                id: fields
                width: parent.width * 0.5
                spacing: 12
                TeamField {
                    width: parent.width
                    label: "Team name"
                    placeholder: "3 to 24 letters"
                    inputObjectName: "teamNameInput"
                    maximumLength: 24
                    text: TeamAdminPanel.teamName
                    onEdited: (t) => TeamAdminPanel.teamName = t
                }
                TeamField {
                    width: 180
                    label: "Tag"
                    placeholder: "ABCD"
                    inputObjectName: "teamTagInput"
                    maximumLength: 4
                    text: TeamAdminPanel.teamTag
                    onEdited: (t) => TeamAdminPanel.teamTag = t
                }
                TeamField {
                    width: parent.width
                    boxHeight: 120
                    label: "Description"
                    placeholder: "What is your team about?"
                    inputObjectName: "teamDescInput"
                    text: TeamAdminPanel.teamDesc
                    onEdited: (t) => TeamAdminPanel.teamDesc = t
                }
            }
            Column {
                anchors { left: fields.right; leftMargin: Theme.pad * 2; right: parent.right; top: parent.top }
                spacing: 12
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Preview"
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                }
                RacingTeamIconView {
                    objectName: "previewBadge"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 180
                    height: 130
                    icon: TeamAdminPanel.rtIcon
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 20
                    ColorInputView { objectName: "textColor"; input: TeamAdminPanel.textColor }
                    ColorInputView { objectName: "bannerColor"; input: TeamAdminPanel.bannerColor }
                }
            }
            Row {
                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
                spacing: 16
                GameButton {
                    width: 180
                    text: "Back"
                    face: Theme.cream
                    edge: Theme.leather
                    onClicked: TeamAdminPanel.CloseDesigner()
                }
                GameButton {
                    objectName: "confirmCreateButton"
                    width: 280
                    enabled: TeamAdminPanel.teamName.trim().length >= 3 && TeamAdminPanel.teamTag.length >= 1
                    text: "Create \u00b7 5 tokens"
                    face: Theme.ok
                    edge: Theme.grassDark
                    textColor: Theme.cream
                    onClicked: TeamAdminPanel.ConfirmCreate()
                }
            }
        }
    }
}
