import QtQuick
import QtQuick.Controls.Basic
import Quellmare
import "auth"
import "../core"

// The sign-in screen: the meadow, the game's name and one card that holds the current panel.
FocusScope {
    id: scene
    focus: true
    Component.onCompleted: Login.Start()
    // A message on screen takes the key first.
    Keys.onEscapePressed: if (!GameMessage.KeyEscape()) Login.BackKey()
    Keys.onBackPressed: if (!GameMessage.KeyEscape()) Login.BackKey()

    MeadowBackdrop { anchors.fill: parent }

    // Two of the stable's horses in the paddock.
    Image {
        source: Login.meadowHorse(0)
        width: 256 * scene.height / 720; height: 192 * scene.height / 720
        x: scene.width * 0.06; y: scene.height * 0.62
        smooth: true
    }
    Image {
        source: Login.meadowHorse(1)
        width: 230 * scene.height / 720; height: 172 * scene.height / 720
        x: scene.width * 0.76; y: scene.height * 0.6
        mirror: true
        smooth: true
    }

    Column {
        id: title
        anchors { horizontalCenter: card.horizontalCenter; bottom: card.top; bottomMargin: 18 }
        spacing: 0
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Quellmare"
            color: Theme.cream
            style: Text.Outline
            styleColor: Theme.leatherDark
            font.family: Theme.fontFamily
            font.pixelSize: Math.min(72, scene.height * 0.1)
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Breed them. Train them. Race them.")
            color: Theme.cream
            style: Text.Raised
            styleColor: Theme.leatherDark
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
    }

    Rectangle {
        id: card
        width: Math.min(460, scene.width - 40)
        height: body.implicitHeight + 2 * 28
        anchors.centerIn: parent
        anchors.verticalCenterOffset: scene.height * 0.08
        radius: 22
        color: Theme.parchment
        border.color: Theme.leather
        border.width: 4

        Rectangle { // stitched inner edge
            anchors.fill: parent
            anchors.margins: 8
            radius: 16
            color: "transparent"
            border.color: "#c9a978"
            border.width: 2
        }

        Column {
            id: body
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 28 }
            spacing: 14

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Login.panel === Login.LoginPanel ? qsTr("Welcome back to the stables")
                    : Login.panel === Login.CreateAccountPanel ? qsTr("Create an account")
                    : qsTr("Forgotten password")
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
                font.bold: true
                wrapMode: Text.WordWrap
            }

            Text {
                visible: GameManager.serverProblem !== ""
                width: parent.width
                text: GameManager.serverProblem
                color: Theme.danger
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }

            // Sign in
            Column {
                visible: Login.panel === Login.LoginPanel
                width: parent.width
                spacing: 12
                AuthField {
                    id: userField
                    objectName: "username"
                    label: qsTr("User name")
                    placeholder: qsTr("Your user name or e-mail")
                    text: Login.username
                    onTextChanged: Login.username = text
                    onAccepted: passField.input.forceActiveFocus()
                    Component.onCompleted: input.forceActiveFocus()
                }
                AuthField {
                    id: passField
                    objectName: "password"
                    label: qsTr("Password")
                    secret: true
                    text: Login.password
                    onTextChanged: Login.password = text
                    onAccepted: Login.LoginWithPassword()
                }
                GameButton {
                    objectName: "signIn"
                    width: parent.width
                    text: qsTr("Sign in")
                    onClicked: Login.LoginWithPassword()
                }
                GameButton {
                    objectName: "playOffline"
                    visible: Login.offlineAvailable
                    width: parent.width
                    text: qsTr("Play offline")
                    face: Theme.grass
                    edge: Theme.grassDark
                    textColor: Theme.cream
                    onClicked: Login.PlayOffline()
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 24
                    LinkText { text: qsTr("Forgot password?"); onClicked: Login.ClickForgottenPasword() }
                    LinkText { text: qsTr("New here? Sign up"); onClicked: Login.ClickSignUp() }
                }
                LinkText {
                    objectName: "howToLinkAccounts"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("How do I link my accounts?")
                    onClicked: Login.HowToLinkAccounts()
                }
            }

            // Create account
            Column {
                visible: Login.panel === Login.CreateAccountPanel
                width: parent.width
                spacing: 12
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: qsTr("Enter your e-mail address and we will send you your account details.")
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                AuthField {
                    label: qsTr("E-mail")
                    text: Login.createUsername
                    onTextChanged: Login.createUsername = text
                    onAccepted: Login.SendSignUp()
                }
                GameButton { width: parent.width; text: qsTr("Create account"); onClicked: Login.SendSignUp() }
                LinkText { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Back to sign in"); onClicked: Login.Back() }
            }

            // Forgotten password
            Column {
                visible: Login.panel === Login.ForgottenPasswordPanel
                width: parent.width
                spacing: 12
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: qsTr("Enter the e-mail address of your account and we will send you a new password.")
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                AuthField {
                    label: qsTr("E-mail")
                    text: Login.forgottenUsername
                    onTextChanged: Login.forgottenUsername = text
                    onAccepted: Login.ForgottenPasswordLink()
                }
                GameButton { width: parent.width; text: qsTr("Send new password"); onClicked: Login.ForgottenPasswordLink() }
                LinkText { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Back to sign in"); onClicked: Login.Back() }
            }
        }
    }

    // Sound toggle, bottom left.
    Rectangle {
        id: sound
        objectName: "soundToggle"
        anchors { left: parent.left; bottom: parent.bottom; margins: 18 }
        width: soundRow.implicitWidth + 28; height: 44
        radius: 22
        color: "#cc14202e"
        Row {
            id: soundRow
            anchors.centerIn: parent
            spacing: 10
            Rectangle {
                width: 40; height: 22; radius: 11
                anchors.verticalCenter: parent.verticalCenter
                color: Login.soundOn ? Theme.ok : "#777"
                Rectangle {
                    width: 18; height: 18; radius: 9
                    y: 2; x: Login.soundOn ? 20 : 2
                    color: Theme.cream
                    Behavior on x { NumberAnimation { duration: 120 } }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Login.soundOn ? qsTr("Sound on") : qsTr("Sound off")
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
        }
        PressArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: Login.soundOn = !Login.soundOn
        }
    }

    Text {
        anchors { right: parent.right; bottom: parent.bottom; margins: 18 }
        text: Login.versionText
        color: Theme.cream
        opacity: 0.8
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }

    MessageDialog {}
    LoadingOverlay {}
}
