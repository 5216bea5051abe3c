import QtQuick
import Quellmare

// Betting on a race: bet types, the horses to tick, the stake and total, and the slips placed.
Item {
    id: root
    objectName: "bettingPanelView"
    anchors.fill: parent
    visible: BettingPanel.visible
    Component.onCompleted: BettingPanel.view = root

    readonly property bool tall: height > width

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent; onClicked: BettingPanel.Close() }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1180)
        height: Math.min(root.height - 40, root.tall ? 1200 : 680)
        title: "Betting"
        subtitle: BettingPanel.raceDetail
        onCloseClicked: BettingPanel.Close()

        // Bet types.
        Flow {
            id: types
            width: parent.width
            spacing: 6
            Repeater {
                model: BettingPanel.betTypeNames
                delegate: PanelTab {
                    required property string modelData
                    required property int index
                    objectName: "betType" + index
                    text: modelData
                    on: BettingPanel.betType === index + 1
                    onClicked: BettingPanel.ChangeBetType(modelData)
                }
            }
        }
        Text {
            id: hint
            objectName: "betHint"
            anchors.top: types.bottom
            anchors.topMargin: 8
            width: parent.width
            text: BettingPanel.betHint
            wrapMode: Text.Wrap
            color: Theme.leatherDark
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.italic: true
        }

        ListView {
            id: horses
            objectName: "betRows"
            anchors.top: hint.bottom
            anchors.topMargin: 8
            width: root.tall ? parent.width : parent.width * 0.58
            height: root.tall ? (parent.height - y) * 0.5 : parent.height - y
            clip: true
            spacing: 5
            model: BettingPanel.rows
            delegate: BetSelectorRow { width: ListView.view.width - 8 }
        }

        Column {
            id: side
            x: root.tall ? 0 : horses.width + Theme.pad
            y: root.tall ? horses.y + horses.height + Theme.pad : horses.y
            width: root.tall ? parent.width : parent.width - horses.width - Theme.pad
            spacing: 10

            Row {
                spacing: 14
                BalanceBadge {
                    display: BettingPanel.cashDisplay
                    unit: 0.7
                }
                Text {
                    objectName: "betClosing"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: BettingPanel.closingText
                    color: BettingPanel.bettingOpen ? Theme.leatherDark : Theme.danger
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                }
            }
            Row {
                spacing: 10
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Stake $"
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                }
                Rectangle {
                    width: 200
                    height: 46
                    radius: 8
                    color: BettingPanel.bettingOpen ? Theme.cream : Theme.parchment
                    opacity: BettingPanel.bettingOpen ? 1 : 0.6
                    border.color: stake.activeFocus ? Theme.gold : Theme.leather
                    border.width: 2
                    TextInput {
                        id: stake
                        objectName: "betAmount"
                        enabled: BettingPanel.bettingOpen
                        anchors.fill: parent
                        anchors.margins: 8
                        verticalAlignment: TextInput.AlignVCenter
                        text: BettingPanel.betAmount
                        onTextEdited: BettingPanel.betAmount = text
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                        maximumLength: 16
                    }
                }
            }
            Text {
                objectName: "betWorking"
                visible: text !== ""
                width: parent.width
                text: BettingPanel.workingText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
            Text {
                objectName: "betTotal"
                text: BettingPanel.betTotal
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            Row {
                spacing: 8
                GameButton {
                    visible: BettingPanel.selectFieldShown
                    text: "Select Field"
                    face: Theme.parchment
                    edge: Theme.leather
                    onClicked: BettingPanel.ClickSelectField()
                }
                GameButton {
                    visible: BettingPanel.nextStepShown
                    enabled: BettingPanel.nextStepEnabled
                    text: "Next Position"
                    face: Theme.sky
                    edge: Theme.night
                    textColor: Theme.cream
                    onClicked: BettingPanel.ClickNextSelection()
                }
            }
            GameButton {
                objectName: "placeBet"
                width: parent.width
                enabled: BettingPanel.placeBetEnabled
                text: "Place Bet"
                face: Theme.ok
                edge: Theme.grassDark
                textColor: Theme.cream
                onClicked: BettingPanel.ClickSendBet(false)
            }
            Text {
                text: "Bets placed"
                visible: BettingPanel.betSlips !== ""
                color: Theme.leatherDark
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
        }
        Rectangle {
            anchors { left: side.left; right: side.right; top: side.bottom; topMargin: 6; bottom: parent.bottom }
            visible: BettingPanel.betSlips !== ""
            radius: 8
            color: Theme.cream
            border.color: Theme.leather
            border.width: 2
            clip: true
            // One card per slip, newest first: what it covers, its odds when placed, what it paid.
            Flickable {
                id: slipsFlick
                anchors.fill: parent
                anchors.margins: 8
                contentWidth: width
                contentHeight: slips.implicitHeight
                clip: true
                Column {
                    id: slips
                    objectName: "betSlips"
                    width: slipsFlick.width
                    spacing: 6
                    Repeater {
                        model: BettingPanel.slipRows
                        delegate: Rectangle {
                            id: slip
                            required property var modelData
                            width: parent ? parent.width : 0
                            height: slipText.implicitHeight + 12
                            radius: 6
                            color: slip.modelData.won ? Theme.highlight : Theme.parchment
                            border.color: slip.modelData.won ? Theme.goldDark : Theme.leather
                            border.width: 1
                            Column {
                                id: slipText
                                x: 8
                                y: 6
                                width: parent.width - 16
                                spacing: 2
                                Text {
                                    width: parent.width
                                    text: slip.modelData.title
                                    wrapMode: Text.Wrap
                                    color: Theme.ink
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSmall
                                    font.bold: true
                                }
                                Text {
                                    width: parent.width
                                    visible: text !== ""
                                    text: slip.modelData.odds
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    color: Theme.inkSoft
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSmall - 2
                                }
                                Text {
                                    objectName: "slipResult"
                                    width: parent.width
                                    text: slip.modelData.result
                                    wrapMode: Text.Wrap
                                    color: slip.modelData.won ? Theme.grassDark : Theme.inkSoft
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSmall - 2
                                    font.bold: slip.modelData.won
                                    font.italic: !slip.modelData.settled
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
