import QtQuick
import Quellmare

// One line of the horse's condition: a label and a rich text value.
Row {
    id: infoRow
    property string label
    property string value
    spacing: Theme.pad
    Text {
        width: 150
        text: infoRow.label
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal - 2
        font.bold: true
    }
    Text {
        width: 420
        text: RichText.html(infoRow.value, Theme.fontNormal)
        textFormat: Text.RichText
        wrapMode: Text.WordWrap
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal - 2
    }
}
