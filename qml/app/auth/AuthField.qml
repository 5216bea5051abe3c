import QtQuick
import QtQuick.Controls.Basic
import Quellmare

// A labelled text input on the sign-in card.
Column {
    id: field
    property alias label: caption.text
    property alias text: input.text
    property alias placeholder: input.placeholderText
    property bool secret: false
    property alias input: input
    signal accepted()
    spacing: 4
    width: parent ? parent.width : 300

    Text {
        id: caption
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }
    TextField {
        id: input
        width: field.width
        height: 48
        echoMode: field.secret ? TextInput.Password : TextInput.Normal
        color: Theme.ink
        placeholderTextColor: "#9a8468"
        selectByMouse: true
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
        leftPadding: 14
        background: Rectangle {
            radius: 10
            color: Theme.cream
            border.width: 2
            border.color: input.activeFocus ? Theme.gold : "#d8c49a"
        }
        onAccepted: field.accepted()
    }
}
