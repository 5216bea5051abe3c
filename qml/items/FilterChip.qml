import QtQuick
import Quellmare

// One filter toggle; FilterChips sets it up.
Rectangle {
    id: chip
    property bool on: false
    property string name
    property string label
    signal picked(string name)

    objectName: "filter" + name
    width: Math.max(76, labelText.implicitWidth + 22)
    height: 36
    radius: 18
    color: on ? Theme.gold : Theme.cream
    border.color: activeFocus ? Theme.itemSelected : on ? Theme.goldDark : Theme.inkSoft
    border.width: activeFocus ? 3 : 2
    activeFocusOnTab: true
    Keys.onSpacePressed: chip.picked(chip.name)
    Keys.onReturnPressed: chip.picked(chip.name)
    Text {
        id: labelText
        anchors.centerIn: parent
        text: chip.label
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: chip.on
    }
    PressTap { onTapped: chip.picked(chip.name) }
}
