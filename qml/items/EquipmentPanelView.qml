import QtQuick
import Quellmare

// The horse panel's items tab: storage on the left (filter, cells, pages), the horse's six
// equipment cells, the selected item and its action button, the active effects on the right.
// It sits in the tab page the horse panel offers (`host`); dragged icons fly above both areas.
Item {
    id: root
    objectName: "equipmentPanelView"
    property Item host: null
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    visible: EquipmentPanel.visible

    onHostChanged: if (host !== null) parent = host
    Component.onCompleted: {
        if (host !== null)
            parent = host
        EquipmentPanel.view = root
    }

    readonly property int pitch: Theme.itemCellSmall + Theme.itemCellSmallSpacing
    readonly property int storageColumns: 6

    // Storage.
    Column {
        id: storageArea
        visible: EquipmentPanel.storageShown
        width: root.storageColumns * root.pitch - Theme.itemCellSmallSpacing
        spacing: 10

        // Filters on the left, pages on the right.
        Item {
            width: parent.width
            height: chips.height
            FilterChips {
                id: chips
                current: EquipmentPanel.filter
                onPicked: (name) => EquipmentPanel.ClickItemFilter(name)
            }
            Row {
                anchors.right: parent.right
                spacing: 6
                PageArrow {
                    objectName: "storageLeft"
                    pointsLeft: true
                    opacity: EquipmentPanel.leftArrowShown ? 1 : 0
                    enabled: EquipmentPanel.leftArrowShown
                    visible: EquipmentPanel.pageText !== ""
                    onClicked: EquipmentPanel.ClickLeftArrow()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: EquipmentPanel.pageText
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                PageArrow {
                    objectName: "storageRight"
                    opacity: EquipmentPanel.rightArrowShown ? 1 : 0
                    enabled: EquipmentPanel.rightArrowShown
                    visible: EquipmentPanel.pageText !== ""
                    onClicked: EquipmentPanel.ClickRightArrow()
                }
            }
        }
        Grid {
            id: storageGrid
            objectName: "storageGrid"
            columns: root.storageColumns
            spacing: Theme.itemCellSmallSpacing
            Repeater {
                model: EquipmentPanel.storageCells
                delegate: ItemCell {
                    required property var modelData
                    row: modelData
                }
                onItemAdded: (index, item) => (item as ItemCell).dragLayer = root
            }
        }
    }

    // The horse's side.
    Column {
        id: horseArea
        x: EquipmentPanel.storageShown ? storageArea.width + 2 * Theme.pad : 0
        width: 3 * root.pitch
        spacing: 8

        Item {
            width: parent.width
            height: 36
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Wearing"
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Text {
                objectName: "equipsHeader"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: EquipmentPanel.header
                color: Theme.leatherDark
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall - 2
            }
        }
        Grid {
            objectName: "equipmentGrid"
            columns: 3
            spacing: Theme.itemCellSmallSpacing
            Repeater {
                model: EquipmentPanel.equipmentCells
                delegate: ItemCell {
                    required property var modelData
                    row: modelData
                }
                onItemAdded: (index, item) => (item as ItemCell).dragLayer = root
            }
        }
        Text {
            text: "Effects"
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            font.bold: true
        }
        Text {
            objectName: "effectsText"
            width: parent.width
            text: EquipmentPanel.effectsText.trim()
            wrapMode: Text.WordWrap
            maximumLineCount: 5
            elide: Text.ElideRight
            color: Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall - 2
        }
    }

    // The selected item: below the storage, or beside the horse's cells when there is none.
    Rectangle {
        id: info
        objectName: "itemInfo"
        x: EquipmentPanel.storageShown ? 0 : horseArea.x + horseArea.width + 2 * Theme.pad
        y: EquipmentPanel.storageShown ? storageArea.height + Theme.pad : 44
        width: EquipmentPanel.storageShown ? storageArea.width : 300
        height: Math.max(infoCell.height, infoText.implicitHeight) + 2 * 10
        visible: EquipmentPanel.itemInfoShown || EquipmentPanel.storageShown
        radius: Theme.radius
        color: Theme.cream
        border.color: Theme.leather
        border.width: 2
        ItemCell {
            id: infoCell
            x: 10
            y: 10
            visible: EquipmentPanel.itemInfoShown
            row: EquipmentPanel.itemInfo
            dropTarget: false
            activeFocusOnTab: false
        }
        Column {
            id: infoText
            x: infoCell.visible ? infoCell.x + infoCell.width + Theme.pad : Theme.pad
            anchors.verticalCenter: parent.verticalCenter
            width: (equipButton.visible ? equipButton.x - Theme.pad : parent.width - Theme.pad) - x
            spacing: 4
            Text {
                objectName: "itemInfoTitle"
                width: parent.width
                text: EquipmentPanel.itemInfoShown ? EquipmentPanel.itemInfoTitle
                                                   : "Drag an item onto your horse, or pick it and press the button."
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: EquipmentPanel.itemInfoShown ? Theme.ink : Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: EquipmentPanel.itemInfoShown
            }
            Text {
                objectName: "itemInfoDescription"
                width: parent.width
                visible: EquipmentPanel.itemInfoShown
                text: EquipmentPanel.itemInfoDescription
                wrapMode: Text.WordWrap
                // Kept to two lines so the box never reaches the horse panel's buttons.
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall - 2
            }
        }
        ItemButton {
            id: equipButton
            objectName: "equipButton"
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            implicitWidth: 150
            visible: EquipmentPanel.equipButtonShown
            text: EquipmentPanel.equipButtonText
            onClicked: EquipmentPanel.ClickEquipButton()
        }
    }
}
