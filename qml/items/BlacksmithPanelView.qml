import QtQuick
import Quellmare

// The blacksmith: the damaged and haystack items on the left, the smith's speech, the anvil
// (repair) and the bin (destroy) on the right. Drag an item onto either, or pick it and tap
// one of them; Repair All mends every broken item for one quoted price.
Item {
    id: root
    objectName: "blacksmithView"
    anchors.fill: parent
    visible: BlacksmithPanel.visible

    Component.onCompleted: BlacksmithPanel.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        id: card
        width: Math.min(root.width - 40, 1180)
        height: Math.min(root.height - 30, 690)
        anchors.centerIn: parent
        radius: Theme.radius + 6
        color: Theme.parchment
        border.color: Theme.leatherDark
        border.width: Theme.border + 1

        Rectangle {
            id: ribbon
            width: parent.width
            height: 74
            radius: Theme.radius + 6
            color: Theme.leather
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: Theme.pad + 8
                text: "Blacksmith"
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle - 4
                font.bold: true
            }
            BalanceBadge {
                objectName: "blacksmithCash"
                anchors { right: closeButton.left; rightMargin: Theme.pad; verticalCenter: parent.verticalCenter }
                display: BlacksmithPanel.cashDisplay
                unit: 0.8
            }
            MapCornerButton {
                id: closeButton
                objectName: "blacksmithClose"
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                scale: 0.8
                face: Theme.danger
                glyph: "\u2715"
                onClicked: BlacksmithPanel.Close()
            }
        }

        // The list: filters on top, cells on a 105-unit pitch, arrows below.
        Item {
            id: listArea
            objectName: "blacksmithList"
            x: Theme.pad
            y: ribbon.height + Theme.pad
            width: card.width - rightSide.width - 3 * Theme.pad
            height: card.height - y - Theme.pad
            onWidthChanged: BlacksmithPanel.SetListArea(width, height)
            onHeightChanged: BlacksmithPanel.SetListArea(width, height)
            Component.onCompleted: BlacksmithPanel.SetListArea(width, height)

            FilterChips {
                x: 22
                names: ["All", "Saddles", "Shoes", "Treats", "HayStack"]
                labels: ["All", "Saddles", "Shoes", "Treats", "Haystack"]
                current: BlacksmithPanel.filter
                onPicked: (name) => BlacksmithPanel.ClickItemFilter(name)
            }
            Grid {
                objectName: "blacksmithGrid"
                x: 22
                y: 56
                columns: Math.max(1, Math.floor((listArea.width - 45) / (Theme.itemCellSize + Theme.itemCellSpacing)))
                spacing: Theme.itemCellSpacing
                Repeater {
                    model: BlacksmithPanel.cells
                    delegate: ItemCell {
                        required property var modelData
                        row: modelData
                        size: Theme.itemCellSize
                            dropTarget: false
                    }
                    onItemAdded: (index, item) => (item as ItemCell).dragLayer = root
                }
            }
            Text {
                objectName: "blacksmithEmpty"
                anchors.centerIn: parent
                visible: BlacksmithPanel.listEmpty
                text: BlacksmithPanel.emptyText
                color: Theme.itemEmptyText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            PageArrow {
                objectName: "blacksmithLeft"
                x: 22
                anchors.bottom: parent.bottom
                pointsLeft: true
                visible: BlacksmithPanel.leftArrowShown
                onClicked: BlacksmithPanel.ClickLeftArrow()
            }
            PageArrow {
                objectName: "blacksmithRight"
                anchors { right: parent.right; rightMargin: 22; bottom: parent.bottom }
                visible: BlacksmithPanel.rightArrowShown
                onClicked: BlacksmithPanel.ClickRightArrow()
            }
        }

        // The smith and his two drop targets.
        Column {
            id: rightSide
            x: card.width - width - Theme.pad
            y: ribbon.height + Theme.pad
            width: 360
            spacing: Theme.pad

            Row {
                spacing: 10
                Rectangle {
                    width: 64
                    height: 64
                    radius: 32
                    color: Theme.leatherDark
                    border.color: Theme.gold
                    border.width: 3
                    Text {
                        anchors.centerIn: parent
                        text: "\u2692"
                        color: Theme.gold
                        font.family: Theme.fontFamily
                        font.pixelSize: 38
                    }
                }
                Rectangle {
                    objectName: "blacksmithSpeech"
                    width: rightSide.width - 74
                    height: Math.max(92, speechText.implicitHeight + 24)
                    radius: Theme.radius
                    color: Theme.cream
                    border.color: Theme.leather
                    border.width: 2
                    Text {
                        id: speechText
                        anchors.fill: parent
                        anchors.margins: 12
                        verticalAlignment: Text.AlignVCenter
                        text: BlacksmithPanel.speech
                        wrapMode: Text.WordWrap
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }

            DropTarget {
                objectName: "repairArea"
                width: parent.width
                height: 170
                face: Theme.itemRepairFace
                title: "Repair"
                glyph: "\u2692"
                hint: BlacksmithPanel.hasSelection ? "Tap to repair the picked item" : "Drop an item here"
                onDropped: BlacksmithPanel.DropOnRepair()
                onClicked: BlacksmithPanel.ClickRepair()
            }
            DropTarget {
                objectName: "binArea"
                width: parent.width
                height: 150
                face: Theme.itemBinFace
                title: "Destroy"
                glyph: "\u2716"
                hint: BlacksmithPanel.hasSelection ? "Tap to destroy the picked item" : "Drop an item here"
                onDropped: BlacksmithPanel.DropOnBin()
                onClicked: BlacksmithPanel.ClickBin()
            }
            ItemButton {
                objectName: "repairAllButton"
                width: parent.width
                text: "Repair All Broken"
                onClicked: BlacksmithPanel.ClickRepairAll()
            }
        }
    }
}
