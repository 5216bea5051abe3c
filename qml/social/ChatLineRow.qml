import QtQuick
import Quellmare

// One chat line; a tap on it opens the author's profile, a tap on a link follows the link.
Item {
    id: row
    required property var modelData
    width: ListView.view ? ListView.view.width : 300
    height: label.implicitHeight + 8

    PressArea {
        anchors.fill: parent
        onClicked: row.modelData.Click()
    }
    RichLabel {
        id: label
        objectName: "chatLine"
        x: 6
        y: 4
        width: parent.width - 12
        markup: row.modelData.chatBody
        font.pixelSize: Theme.fontSmall
    }
}
