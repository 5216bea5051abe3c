import QtQuick
import Quellmare

// A label and its value on one line of the profile's record.
Item {
    id: line
    property string label
    property string value
    width: parent ? parent.width : 300
    height: 28
    Text {
        text: line.label
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
    Text {
        anchors.right: parent.right
        width: parent.width * 0.6
        horizontalAlignment: Text.AlignRight
        text: line.value
        elide: Text.ElideRight
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }
}
