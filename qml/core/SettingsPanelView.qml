import QtQuick
import Quellmare

// The in-game settings card: profile management, privacy policy and the deletion request.
Item {
    id: root
    anchors.fill: parent
    visible: SettingsPanel.visible
    Component.onCompleted: SettingsPanel.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent; onClicked: SettingsPanel.Close() }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(520, root.width - 40)
        height: column.implicitHeight + 56
        radius: 22
        color: Theme.parchment
        border.color: Theme.leather
        border.width: 4
        MouseArea { anchors.fill: parent } // taps on the card stay on the card

        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 28 }
            spacing: 16
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Settings")
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            GameButton {
                objectName: "profileManagement"
                width: parent.width
                text: qsTr("Manage my profile")
                onClicked: SettingsPanel.ClickProfileManagement()
            }
            GameButton {
                objectName: "privacyPolicy"
                width: parent.width
                text: qsTr("Terms and privacy")
                face: Theme.parchment
                edge: Theme.leather
                onClicked: SettingsPanel.ClickPrivacyPolicy()
            }
            GameButton {
                objectName: "requestDeletion"
                visible: SettingsPanel.deletionShown
                width: parent.width
                text: qsTr("Delete my account")
                face: Theme.danger
                edge: "#8e2a1f"
                textColor: Theme.cream
                onClicked: SettingsPanel.ClickRequestDeletion()
            }
        }

        // Corner close button.
        Rectangle {
            anchors { right: parent.right; top: parent.top; margins: -14 }
            width: 44; height: 44; radius: 22
            color: Theme.leather
            border.color: Theme.cream
            border.width: 3
            Text {
                anchors.centerIn: parent
                text: "\u2715"
                color: Theme.cream
                font.pixelSize: 22
                font.bold: true
            }
            PressArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: SettingsPanel.Close() }
        }
    }
}
