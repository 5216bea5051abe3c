import QtQuick
import Quellmare

// One row of a counter's list: a tinted icon square, the rich text and the action button.
// The icon itself is the caller's (an item icon in the shop, a glyph in the lab).
Rectangle {
    id: row
    property string iconColor: "#72A648"
    property string markup
    property string buttonText
    property string tag
    default property alias icon: iconBox.data
    signal clicked()

    height: Math.max(104, label.implicitHeight + 24)
    radius: Theme.radius
    color: Theme.cream
    border.color: Theme.itemCellEdge
    border.width: 2

    Rectangle {
        id: iconBox
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 84
        height: 84
        radius: Theme.radius - 4
        color: row.iconColor
        border.color: Qt.darker(row.iconColor, 1.4)
        border.width: 2
    }
    RichLabel {
        id: label
        anchors { left: iconBox.right; leftMargin: 14; right: button.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        markup: row.markup
        font.pixelSize: Theme.fontSmall + 1
        routeLinks: false
    }
    Rectangle {
        visible: row.tag !== ""
        anchors { right: button.left; rightMargin: 12; top: parent.top; topMargin: 8 }
        width: tagText.implicitWidth + 16
        height: 26
        radius: 13
        color: Theme.leatherDark
        Text {
            id: tagText
            anchors.centerIn: parent
            text: row.tag
            color: Theme.gold
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall - 2
            font.bold: true
        }
    }
    ItemButton {
        id: button
        objectName: row.objectName + "Button"
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        implicitWidth: 140
        text: row.buttonText
        onClicked: row.clicked()
    }
}
