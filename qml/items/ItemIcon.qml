import QtQuick
import Quellmare

// One item as a square icon: the background of its kind, its picture, the saddle number in the
// saddle's own colour and the quantity badge. Give it the icon object a panel made (`icon`);
// everything drawn comes from there. Dragging is the cell's business (ItemListItem.qml).
Item {
    id: root
    property ItemIconModel icon: null
    // The biggest the saddle number gets; smaller on the saddles that place it in a corner.
    property real fontMax: height * 0.36
    // Cells show their own count (it doubles as the repair percentage there).
    property bool showBadge: true
    // A tap calls the icon's own tap action (Click), for icons outside a draggable cell.
    property bool tappable: false

    implicitWidth: Theme.itemIconSize
    implicitHeight: Theme.itemIconSize
    visible: root.icon !== null && root.icon.shown

    Image {
        id: background
        anchors.fill: parent
        source: root.icon ? root.icon.backgroundSource : ""
        sourceSize.width: 128
        sourceSize.height: 128
        smooth: true
    }
    Image {
        id: picture
        anchors.fill: parent
        anchors.margins: parent.width * 0.08
        visible: root.icon !== null && root.icon.pictureShown && source != ""
        source: root.icon && root.icon.pictureShown ? root.icon.pictureSource : ""
        sourceSize.width: 128
        sourceSize.height: 128
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Text {
        id: number
        visible: text !== ""
        text: root.icon ? root.icon.numberText : ""
        x: root.icon && root.icon.numberBottomLeft ? root.width * 0.14 : (root.width - width) / 2
        y: root.icon && root.icon.numberBottomLeft ? root.height * 0.78 - height : (root.height - height) / 2 + root.height * 0.04
        color: root.icon ? root.icon.numberColor : "white"
        style: Text.Outline
        styleColor: root.icon ? root.icon.numberOutline : "black"
        font.family: Theme.fontFamily
        font.bold: true
        font.pixelSize: Math.max(8, root.fontMax * (root.icon ? root.icon.numberScale : 1))
    }
    Rectangle {
        id: badge
        visible: root.showBadge && root.icon !== null && root.icon.quantityShown
        anchors { right: parent.right; bottom: parent.bottom; margins: 2 }
        width: Math.max(height, badgeText.implicitWidth + 10)
        height: Math.max(18, root.height * 0.28)
        radius: height / 2
        color: Theme.itemBadge
        border.color: Theme.cream
        border.width: 2
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: root.icon ? root.icon.quantityText : ""
            color: Theme.cream
            font.family: Theme.fontFamily
            font.bold: true
            font.pixelSize: Math.max(10, badge.height * 0.62)
        }
    }
    PressTap {
        enabled: root.tappable && root.icon !== null
        onTapped: root.icon.Click()
    }
}
