import QtQuick
import Quellmare

// One tab of a tab strip: raised leather when off, gold when on.
Rectangle {
    id: tab
    property string text
    property bool on: false
    signal clicked()

    implicitWidth: label.implicitWidth + 2 * Theme.pad
    implicitHeight: 44
    radius: Theme.radius
    color: on ? Theme.gold : Theme.leather
    border.color: on ? Theme.goldDark : Theme.leatherDark
    border.width: 2
    Text {
        id: label
        anchors.centerIn: parent
        text: tab.text
        color: tab.on ? Theme.ink : Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall + 1
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tab.clicked()
    }
}
