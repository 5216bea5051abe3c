import QtQuick
import Quellmare

// One trophy of the profile: its cup in the trophy's colour, the text and the date.
Rectangle {
    id: row
    required property var modelData
    height: 70
    radius: 8
    color: Theme.cream
    border.color: "#d9c595"
    Rectangle {
        id: cup
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 50
        height: 50
        radius: 25
        color: row.modelData.iconColor
        border.color: Qt.darker(row.modelData.iconColor, 1.5)
        border.width: 2
        Text {
            anchors.centerIn: parent
            text: ["\u2655", "\u265b", "\u2605"][Math.max(0, Math.min(2, row.modelData.icon))]
            color: Qt.darker(row.modelData.iconColor, 2.2)
            font.family: Theme.fontFamily
            font.pixelSize: 30
        }
    }
    Text {
        objectName: "detail"
        anchors { left: cup.right; leftMargin: 10; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: row.modelData.detail
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        elide: Text.ElideRight
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall - 2
    }
}
