import QtQuick
import Quellmare

// The outcome of a race: final standings or odds on the left, winning or losing bets on the
// right, the ribbon for the player's winner and the banner for a good bet.
Item {
    id: root
    objectName: "raceResultsView"
    anchors.fill: parent
    visible: RaceResults.visible
    Component.onCompleted: RaceResults.view = root

    readonly property bool tall: height > width

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1180)
        height: Math.min(root.height - 40, root.tall ? 1200 : 680)
        title: "Race Results"
        subtitle: RaceResults.raceTitle
        onCloseClicked: RaceResults.Close()

        Item {
            id: left
            width: root.tall ? parent.width : parent.width * 0.56
            height: root.tall ? parent.height * 0.58 : parent.height
            Row {
                id: leftTabs
                spacing: 6
                PanelTab {
                    objectName: "finalStandings"
                    text: "Final Standings"
                    on: RaceResults.leftTab === 0
                    onClicked: RaceResults.ClickLeftTab(0)
                }
                PanelTab {
                    objectName: "bettingOdds"
                    text: "Betting Odds"
                    on: RaceResults.leftTab === 1
                    onClicked: RaceResults.ClickLeftTab(1)
                }
            }
            ListView {
                id: rows
                objectName: "resultRows"
                anchors { left: parent.left; right: parent.right; top: leftTabs.bottom; bottom: parent.bottom; topMargin: 8 }
                clip: true
                spacing: 5
                model: RaceResults.rows
                delegate: ResultRow { width: ListView.view.width - 8 }
            }
        }

        Item {
            id: right
            x: root.tall ? 0 : left.width + Theme.pad
            y: root.tall ? left.height + Theme.pad : 0
            width: root.tall ? parent.width : parent.width - left.width - Theme.pad
            height: root.tall ? parent.height - left.height - Theme.pad : parent.height
            Row {
                id: rightTabs
                spacing: 6
                PanelTab {
                    objectName: "winners"
                    text: "Winners"
                    on: RaceResults.rightTab === 0
                    onClicked: RaceResults.ClickRightTab(0)
                }
                PanelTab {
                    objectName: "losers"
                    text: "Losers"
                    on: RaceResults.rightTab === 1
                    onClicked: RaceResults.ClickRightTab(1)
                }
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: rightTabs.bottom; bottom: replay.top; topMargin: 8; bottomMargin: 8 }
                radius: 8
                color: Theme.cream
                border.color: Theme.leather
                border.width: 2
                clip: true
                Flickable {
                    anchors.fill: parent
                    anchors.margins: 10
                    contentHeight: bets.implicitHeight
                    RichLabel {
                        id: bets
                        objectName: "betsInfo"
                        width: parent.width
                        markup: RaceResults.betsInfo !== "" ? RaceResults.betsInfo : "No bets."
                        color: RaceResults.betsInfo !== "" ? Theme.ink : Theme.inkSoft
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }
            GameButton {
                id: replay
                objectName: "replayButton"
                visible: RaceResults.replayShown
                height: visible ? Theme.buttonHeight : 0
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                text: "Replay"
                face: Theme.sky
                edge: Theme.night
                textColor: Theme.cream
                onClicked: RaceResults.Replay()
            }
        }
    }

    // The ribbon for the player's winner.
    Item {
        objectName: "ribbon"
        visible: RaceResults.ribbonShown
        anchors.horizontalCenter: card.horizontalCenter
        anchors.verticalCenter: card.verticalCenter
        width: 220
        height: 300
        scale: RaceResults.ribbonScale
        opacity: RaceResults.ribbonOpacity
        Rectangle { x: 50; y: 130; width: 50; height: 160; rotation: 12; color: "#1d4fa3"; antialiasing: true }
        Rectangle { x: 120; y: 130; width: 50; height: 160; rotation: -12; color: "#1d4fa3"; antialiasing: true }
        Rectangle {
            x: 20; y: 0; width: 180; height: 180; radius: 90
            color: "#2a64c7"
            border.color: Theme.gold
            border.width: 10
            Text {
                anchors.centerIn: parent
                text: "1st"
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: 64
                font.bold: true
                style: Text.Outline
                styleColor: "#12306a"
            }
        }
    }

    // The banner for a good bet.
    Rectangle {
        objectName: "betWinBanner"
        visible: RaceResults.bannerShown && RaceResults.bannerOpacity > 0
        anchors.horizontalCenter: card.horizontalCenter
        anchors.verticalCenter: card.verticalCenter
        width: bannerText.implicitWidth + 80
        height: bannerText.implicitHeight + 30
        radius: height / 2
        color: Theme.gold
        border.color: Theme.goldDark
        border.width: 6
        scale: RaceResults.bannerScale
        opacity: RaceResults.bannerOpacity
        Text {
            id: bannerText
            anchors.centerIn: parent
            text: RaceResults.bannerText
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: 72
            font.bold: true
            style: Text.Outline
            styleColor: Theme.leatherDark
        }
    }

    // A panel that just appeared under the pointer takes no click meant for what was there.
    MouseArea {
        objectName: "resultsClickGuard"
        anchors.fill: parent
        onPressed: (mouse) => { mouse.accepted = RaceResults.justShown() }
    }
}
