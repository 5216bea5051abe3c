import QtQuick
import Quellmare

// A paging arrow of an item list; hidden when there is no page that way.
Rectangle {
    id: arrow
    property bool pointsLeft: false
    signal clicked()
    width: 44
    height: 36
    radius: 10
    color: tap.pressed ? Theme.goldDark : Theme.gold
    border.color: activeFocus ? Theme.itemSelected : Theme.goldDark
    border.width: activeFocus ? 3 : 2
    activeFocusOnTab: visible && enabled
    Keys.onSpacePressed: arrow.clicked()
    Keys.onReturnPressed: arrow.clicked()
    Text {
        anchors.centerIn: parent
        text: arrow.pointsLeft ? "\u25C0" : "\u25B6"
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }
    PressTap { id: tap; onTapped: arrow.clicked() }
}
