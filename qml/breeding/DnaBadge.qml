import QtQuick
import Quellmare

// The DNA certificate mark on a stallion.
Rectangle {
    implicitWidth: label.implicitWidth + 14
    implicitHeight: 24
    radius: height / 2
    color: Theme.sky
    border.color: Theme.night
    border.width: 2
    Text {
        id: label
        anchors.centerIn: parent
        text: "DNA"
        color: Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall - 3
        font.bold: true
    }
}
