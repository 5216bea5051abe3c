import QtQuick
import QtQuick.Controls.Basic
import Quellmare

// City hall: the clerk's greeting, the services as rows, the token balance, the passport and
// the terms link.
Item {
    id: root
    objectName: "cityHallView"
    anchors.fill: parent
    visible: CityHall.visible
    Component.onCompleted: CityHall.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 980)
        height: Math.min(root.height - 30, 600)
        title: "City Hall"
        onCloseClicked: CityHall.Close()

        // The clerk and the greeting.
        Row {
            id: clerk
            anchors { left: parent.left; right: parent.right; top: parent.top }
            spacing: Theme.pad
            height: 110
            Rectangle {
                width: 96
                height: 96
                radius: 48
                color: Theme.sky
                border.color: Theme.cream
                border.width: Theme.border
                Text {
                    anchors.centerIn: parent
                    text: "\u2696"
                    color: Theme.cream
                    font.pixelSize: 54
                }
            }
            Rectangle {
                width: parent.width - 96 - balance.width - 2 * Theme.pad
                height: 96
                radius: Theme.radius
                color: Theme.cream
                border.color: "#d8c49a"
                border.width: 2
                Text {
                    objectName: "speech"
                    anchors { fill: parent; margins: Theme.pad }
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    text: CityHall.speech
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    font.italic: true
                }
            }
            BalanceBadge {
                id: balance
                anchors.verticalCenter: parent.verticalCenter
                display: CityHall.cashDisplay
            }
        }

        Column {
            id: services
            anchors { left: parent.left; right: parent.right; top: clerk.bottom; topMargin: Theme.pad }
            spacing: 10
            Repeater {
                model: CityHall.rows
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    readonly property CityHallRow item: modelData
                    width: parent ? parent.width : 0
                    height: 96
                    radius: Theme.radius
                    color: Theme.cream
                    border.color: "#d8c49a"
                    border.width: 2
                    Rectangle {
                        id: iconBox
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 72
                        height: 72
                        radius: Theme.radius
                        color: row.item.iconBackground
                        IconGlyph {
                            anchors.centerIn: parent
                            visible: row.item.icon === "horse"
                            width: 52
                            height: 52
                            name: "horse"
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: row.item.icon !== "horse"
                            text: "\u2302"
                            color: Theme.cream
                            style: Text.Outline
                            styleColor: Theme.leatherDark
                            font.pixelSize: 50
                        }
                    }
                    Column {
                        anchors { left: iconBox.right; leftMargin: Theme.pad; right: button.left; rightMargin: Theme.pad; verticalCenter: parent.verticalCenter }
                        spacing: 4
                        Text {
                            text: row.item.title
                            color: Theme.ink
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontNormal + 2
                            font.bold: true
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.WordWrap
                            text: row.item.description
                            color: Theme.inkSoft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                    GameButton {
                        id: button
                        objectName: "rowButton" + row.item.index
                        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        implicitWidth: 120
                        text: row.item.buttonText
                        face: Theme.grass
                        edge: Theme.grassDark
                        textColor: Theme.cream
                        onClicked: row.item.Click()
                    }
                }
            }
        }

        Row {
            anchors { left: parent.left; bottom: parent.bottom }
            spacing: Theme.pad
            GameButton {
                objectName: "passportButton"
                text: "Passport"
                face: Theme.sky
                edge: Theme.night
                textColor: Theme.cream
                onClicked: CityHall.ClickCTA(1)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Register your e-mail address so you can recover your account."
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
        }
        Text {
            objectName: "privacyLink"
            anchors { right: parent.right; bottom: parent.bottom; bottomMargin: 14 }
            text: "<u>Terms & Privacy</u>"
            textFormat: Text.StyledText
            color: Theme.sky
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            PressArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: CityHall.ClickPrivacyPolicy()
            }
        }
    }

    // The passport dialog.
    Item {
        objectName: "passportDialog"
        anchors.fill: parent
        visible: CityHall.passportShown
        Rectangle {
            anchors.fill: parent
            color: Theme.shade
            MouseArea { anchors.fill: parent; onClicked: CityHall.ClosePassport() }
        }
        PanelCard {
            anchors.centerIn: parent
            width: 620
            height: 280
            title: "Passport"
            subtitle: "Your e-mail address stays private"
            onCloseClicked: CityHall.ClosePassport()
            Column {
                anchors.fill: parent
                spacing: Theme.pad
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: "Enter the e-mail address to link with your account."
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                TextField {
                    id: email
                    objectName: "emailAddress"
                    width: parent.width
                    height: 50
                    text: CityHall.emailAddress
                    placeholderText: "you@example.com"
                    placeholderTextColor: "#9a8468"
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    color: Theme.ink
                    selectByMouse: true
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    leftPadding: 14
                    background: Rectangle {
                        radius: 10
                        color: Theme.cream
                        border.width: 2
                        border.color: email.activeFocus ? Theme.gold : "#d8c49a"
                    }
                    onTextEdited: CityHall.emailAddress = text
                    onAccepted: CityHall.SendPassport()
                }
                GameButton {
                    objectName: "sendPassportButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Register"
                    face: Theme.grass
                    edge: Theme.grassDark
                    textColor: Theme.cream
                    onClicked: CityHall.SendPassport()
                }
            }
        }
    }
}
