import QtQuick
import Quellmare

// A labelled text field of the team designer.
Column {
    id: field
    property string label
    property alias text: input.text
    property alias maximumLength: input.maximumLength
    property alias inputObjectName: input.objectName
    property string placeholder
    property int boxHeight: 48
    signal edited(string text)
    spacing: 4
    Text {
        text: field.label
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }
    Rectangle {
        width: field.width
        height: field.boxHeight
        radius: 8
        color: Theme.cream
        border.color: input.activeFocus ? Theme.gold : Theme.leather
        border.width: 2
        TextInput {
            id: input
            anchors { fill: parent; margins: 10 }
            clip: true
            wrapMode: field.boxHeight > 60 ? TextInput.Wrap : TextInput.NoWrap
            verticalAlignment: field.boxHeight > 60 ? TextInput.AlignTop : TextInput.AlignVCenter
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall + 1
            onTextEdited: field.edited(text)
            Text {
                visible: input.text === ""
                text: field.placeholder
                color: Theme.inkSoft
                font: input.font
            }
        }
    }
}
