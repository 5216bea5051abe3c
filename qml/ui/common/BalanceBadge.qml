import QtQuick
import Quellmare

// The player's balance inside a dialog: currency icon and short amount on a dark pill.
Rectangle {
    id: badge
    property CashDisplay display
    property real unit: 1

    implicitWidth: row.implicitWidth + 28 * unit
    implicitHeight: 58 * unit
    radius: height / 2
    color: Theme.night
    border.color: Theme.gold
    border.width: Math.max(2, 3 * unit)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10 * badge.unit
        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: badge.display ? badge.display.icon : "coin"
            width: 40 * badge.unit
            height: width
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.display ? badge.display.value : ""
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: 30 * badge.unit
            font.bold: true
        }
    }
}
