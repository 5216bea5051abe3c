import QtQuick
import Quellmare

// A small underlined text that acts as a link.
Text {
    id: link
    signal clicked()
    color: area.containsMouse ? Theme.leather : Theme.leatherDark
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSmall
    font.underline: true
    PressArea {
        id: area
        anchors.fill: parent
        anchors.margins: -6
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
