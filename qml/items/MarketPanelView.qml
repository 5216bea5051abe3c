import QtQuick
import Quellmare

// The horse market: the horse type and the price range to search, then one row per horse.
// New horses are bought from their row; other players' horses open in the horse panel.
Item {
    id: root
    objectName: "marketView"
    anchors.fill: parent
    visible: MarketPanel.visible

    Component.onCompleted: MarketPanel.view = root

    StoreCard {
        id: card
        title: "Horse Market"
        namePrefix: "market"
        cashDisplay: MarketPanel.cashDisplay
        onCloseClicked: MarketPanel.Close()

        Column {
            id: search
            width: card.bodyWidth
            spacing: 8
            Row {
                spacing: 10
                Text {
                    width: 120
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Horse type"
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                }
                FilterChips {
                    objectName: "marketTypes"
                    names: MarketPanel.horseTypes
                    current: MarketPanel.horseType
                    onPicked: (name) => MarketPanel.horseType = MarketPanel.horseTypes.indexOf(name)
                }
            }
            Row {
                spacing: 10
                Text {
                    width: 120
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Price"
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                }
                FilterChips {
                    objectName: "marketPrices"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: MarketPanel.priceRangeShown
                    opacity: MarketPanel.priceRangeShown ? 1 : 0.4
                    names: MarketPanel.priceRanges
                    current: MarketPanel.priceRange
                    onPicked: (name) => MarketPanel.priceRange = MarketPanel.priceRanges.indexOf(name)
                }
                Item { width: 20; height: 1 }
                // The search goes on the shorter row, clear of the type chips.
                ItemButton {
                    id: searchButton
                    objectName: "marketSearch"
                    implicitWidth: 170
                    text: "Search"
                    onClicked: MarketPanel.ClickSearch()
                }
            }
        }
        ListView {
            id: list
            objectName: "marketList"
            y: search.height + 16
            width: card.bodyWidth
            height: card.bodyHeight - y
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: MarketPanel.rows
            delegate: MarketRow { width: ListView.view.width - 8 }
        }
        Text {
            objectName: "marketHint"
            anchors.centerIn: list
            visible: list.count === 0
            text: MarketPanel.hint
            color: Theme.itemEmptyText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
    }
}
