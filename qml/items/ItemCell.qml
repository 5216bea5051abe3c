import QtQuick
import Quellmare

// One item cell (an ItemListItem): the icon on a background tinted by its level, the overlay
// text, the count or repair percentage, the broken and haystack marks. The icon is lifted onto
// `dragLayer` while it is dragged (mouse or touch) and always comes home afterwards; dropping
// it on another cell asks that cell's OnDrop. Tap, Space or Enter selects the item.
Item {
    id: cell
    property ItemListItem row: null
    property Item dragLayer: null
    property int size: Theme.itemCellSmall
    // Cells that take drops light up while a fitting icon hovers over them.
    property bool dropTarget: true
    readonly property bool dragging: dragHandler.active

    width: size
    height: size
    activeFocusOnTab: row !== null && row.hasItem
    Keys.onSpacePressed: cell.select()
    Keys.onReturnPressed: cell.select()

    function select() {
        if (cell.row !== null && cell.row.drag !== null)
            cell.row.drag.Tap()
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 10
        // The place the lifted icon came from stays an empty slot until it returns.
        color: cell.row !== null && cell.row.hasItem && !cell.dragging ? Qt.lighter(cell.row.iconBGColor, 1.35)
                                                                       : Theme.itemCellFace
        border.width: cell.row !== null && cell.row.selected || cell.activeFocus ? 4 : 2
        border.color: drop.containsDrag && drop.fits ? Theme.itemDropHover
                      : cell.row !== null && cell.row.selected ? Theme.itemSelected
                      : cell.activeFocus ? Theme.gold : Theme.itemCellEdge
        Rectangle {
            anchors.fill: parent
            anchors.margins: 4
            radius: 7
            visible: cell.row !== null && cell.row.hasItem && !cell.dragging
            color: "transparent"
            border.color: cell.row !== null ? cell.row.iconBGColor : "transparent"
            border.width: 3
        }
    }

    Text {
        objectName: "cellCaption"
        anchors.centerIn: parent
        visible: cell.row !== null && !cell.row.hasItem
        text: cell.row !== null ? cell.row.descriptionText : ""
        color: Theme.itemEmptyText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall - 2
    }

    // The part that moves.
    Item {
        id: lifted
        width: cell.width
        height: cell.height
        opacity: dragHandler.active ? Theme.itemDragOpacity : 1
        Drag.keys: ["item"]
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2

        ItemIcon {
            objectName: "cellIcon"
            anchors.centerIn: parent
            width: parent.width - 12
            height: parent.height - 12
            icon: cell.row !== null ? cell.row.itemIcon : null
            showBadge: false
        }
        Text {
            objectName: "cellOverlay"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 5 }
            visible: cell.row !== null && cell.row.hasItem && text !== ""
            text: cell.row !== null ? cell.row.descriptionText : ""
            color: Theme.cream
            style: Text.Outline
            styleColor: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall - 2
            font.bold: true
        }
        Rectangle {
            objectName: "cellCount"
            visible: cell.row !== null && cell.row.quantityShown
            anchors { right: parent.right; top: parent.top; margins: 3 }
            width: Math.max(height, countText.implicitWidth + 10)
            height: 22
            radius: 11
            color: Theme.itemBadge
            border.color: Theme.cream
            border.width: 2
            Text {
                id: countText
                anchors.centerIn: parent
                text: cell.row !== null ? cell.row.quantityText : ""
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall - 3
                font.bold: true
            }
        }
        // A broken item says so in words, not only with a mark.
        Rectangle {
            objectName: "cellBroken"
            visible: cell.row !== null && cell.row.broken
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 4 }
            height: brokenText.implicitHeight + 4
            radius: 5
            color: Theme.itemBroken
            Text {
                id: brokenText
                anchors.centerIn: parent
                text: "BROKEN"
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Math.max(9, cell.size / 8)
                font.bold: true
            }
        }
        Rectangle {
            objectName: "cellHaystack"
            visible: cell.row !== null && cell.row.haystack
            anchors { left: parent.left; bottom: parent.bottom; margins: 4 }
            width: hayText.implicitWidth + 8
            height: hayText.implicitHeight + 2
            radius: 5
            color: Theme.itemHaystack
            border.color: Theme.goldDark
            border.width: 1
            Text {
                id: hayText
                anchors.centerIn: parent
                text: "HAY"
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Math.max(9, cell.size / 9)
                font.bold: true
            }
        }

        states: State {
            name: "lifted"
            when: dragHandler.active && cell.dragLayer !== null
            ParentChange { target: lifted; parent: cell.dragLayer }
            PropertyChanges { target: lifted; z: 100 }
        }

        DragHandler {
            id: dragHandler
            enabled: cell.row !== null && cell.row.drag !== null && cell.row.itemIcon.draggable
            onActiveChanged: {
                if (active) {
                    if (cell.row.drag.BeginDrag())
                        lifted.Drag.start()
                } else {
                    if (lifted.Drag.active)
                        lifted.Drag.drop()
                    if (cell.row !== null && cell.row.drag !== null)
                        cell.row.drag.EndDrag()
                    lifted.x = 0
                    lifted.y = 0
                }
            }
        }
        PressTap {
            onTapped: {
                cell.forceActiveFocus()
                cell.select()
            }
        }
    }

    DropArea {
        id: drop
        anchors.fill: parent
        enabled: cell.dropTarget
        keys: ["item"]
        // Read when something enters: the icon being dragged is known then.
        property bool fits: false
        onEntered: fits = cell.row !== null && cell.row.AcceptsDrop()
        onExited: fits = false
        onDropped: {
            fits = false
            if (cell.row !== null)
                cell.row.OnDrop()
        }
    }
}
