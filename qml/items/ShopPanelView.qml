import QtQuick
import Quellmare

// The shop: the keeper's welcome on the left, the day's stock on the right, one row per item
// with its icon on its level colour, its price and the buy button.
Item {
    id: root
    objectName: "shopView"
    anchors.fill: parent
    visible: ShopPanel.visible

    Component.onCompleted: ShopPanel.view = root

    StoreCard {
        id: card
        title: "Zizoz-Odez Shop"
        namePrefix: "shop"
        cashDisplay: ShopPanel.cashDisplay
        onCloseClicked: ShopPanel.Close()

        SpeechBubble {
            objectName: "shopSpeech"
            width: 330
            glyph: "\u2696"
            text: ShopPanel.speech
        }
        ListView {
            id: list
            objectName: "shopList"
            x: 350
            width: card.bodyWidth - x
            height: card.bodyHeight
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: ShopPanel.rows
            delegate: StoreRow {
                id: shopRow
                required property var modelData
                required property int index
                objectName: "shopRow" + index
                width: ListView.view.width - 8
                iconColor: modelData.iconBG
                markup: modelData.descriptionText
                buttonText: modelData.callToActionText
                tag: modelData.vipOnly ? "VIP" : ""
                onClicked: modelData.ClickButton()
                ItemIcon {
                    anchors.centerIn: parent
                    width: 76
                    height: 76
                    icon: shopRow.modelData.icon
                }
            }
        }
        Text {
            objectName: "shopEmpty"
            anchors.centerIn: list
            visible: list.count === 0
            text: "The shelves are being stocked..."
            color: Theme.itemEmptyText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
    }
}
