import QtQuick
import Quellmare

// A compact horse row: standing picture (when the row has one), name and one extra line.
// Used by the profile's horse list and, without the picture, by the progeny list.
Rectangle {
    id: row
    required property var modelData
    readonly property RunnerSelectListItem item: modelData

    height: row.item.hasPortrait ? 76 : 48
    radius: Theme.radius - 6
    color: area.pressed ? Theme.highlight : Theme.cream
    border.color: Theme.leather
    border.width: 2

    HorseStanding {
        id: picture
        visible: row.item.hasPortrait
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        width: row.item.hasPortrait ? 96 : 0
        height: 70
        runnerId: row.item.runnerId
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: picture.right
        anchors.leftMargin: 10
        anchors.right: extra.left
        anchors.rightMargin: 8
        text: row.item.name
        elide: Text.ElideRight
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
        font.bold: true
    }
    RichLabel {
        id: extra
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 12
        width: Math.min(implicitWidth, row.width * 0.45)
        markup: row.item.extraText
        horizontalAlignment: Text.AlignRight
        color: Theme.inkSoft
        font.pixelSize: Theme.fontSmall
        routeLinks: false
    }
    PressArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.item.Click()
    }
}
