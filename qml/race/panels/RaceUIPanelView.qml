import QtQuick
import Quellmare

// The race view's overlay: race card with countdown and runners, running order of the leaders,
// cash, sound and settings, the navigation buttons and the activity ticker.
Item {
    id: root
    objectName: "raceUIPanelView"
    anchors.fill: parent
    visible: RaceUIPanel.visible
    Component.onCompleted: RaceUIPanel.view = root

    // Portrait: in its own view, or the race band above the permanent chat. Under the band a dock
    // holds the ticker and one row of navigation, so the track is left to the horses.
    readonly property bool tall: height > width || WebLayoutResizer.tall
    readonly property bool band: WebLayoutResizer.tall && height < width
    readonly property real bandHeight: height - (band ? Theme.raceDockHeight : 0)

    // The dock under the race band: behind the ticker and the navigation row.
    Rectangle {
        visible: root.band
        y: root.bandHeight
        width: root.width
        height: Theme.raceDockHeight
        color: Theme.night
    }

    // Race card. In the band it stands at the right under the cash: the field waits at the start
    // on the left.
    Rectangle {
        id: raceCard
        objectName: "raceCard"
        visible: RaceUIPanel.raceInfoShown || RaceUIPanel.runnerListShown
        x: root.band ? root.width - width - Theme.pad / 2 : Theme.pad
        y: root.band ? moneyRow.y + moneyRow.height * moneyRow.scale + 4 : Theme.pad
        width: Math.min(360, root.width * 0.42)
        height: cardColumn.implicitHeight + 2 * Theme.pad
        // Room for the runner list between the card's other lines and the ticker (in the band,
        // the camera button's row above it too): a long field scrolls inside the card instead of
        // running under them and the chat below.
        readonly property real runnerRoom: (root.band ? root.bandHeight - Theme.buttonHeight - Theme.pad : tickerBar.y) - Theme.pad
            - y - 2 * Theme.pad
            - cardHeader.height - (countdownPill.visible ? countdownPill.height + cardColumn.spacing : 0)
            - (raceInfoText.visible ? raceInfoText.height + cardColumn.spacing : 0)
            - (runnerRule.visible ? runnerRule.height + cardColumn.spacing : 0) - cardColumn.spacing
        radius: Theme.radius
        color: "#e6f3e2bd"
        border.color: Theme.leatherDark
        border.width: Theme.border

        Column {
            id: cardColumn
            x: Theme.pad
            y: Theme.pad
            width: parent.width - 2 * Theme.pad
            spacing: 4
            Row {
                id: cardHeader
                spacing: 10
                Text {
                    objectName: "raceNum"
                    text: RaceUIPanel.raceNum
                    color: Theme.leatherDark
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
                Text {
                    anchors.baseline: parent.children[0].baseline
                    text: RaceUIPanel.countryName
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                }
            }
            Rectangle {
                id: countdownPill
                visible: RaceUIPanel.countdownShown && RaceUIPanel.raceCountdown.text !== ""
                width: countdownText.implicitWidth + 24
                height: countdownText.implicitHeight + 8
                radius: height / 2
                color: Theme.night
                Text {
                    id: countdownText
                    objectName: "raceCountdown"
                    anchors.centerIn: parent
                    text: RaceUIPanel.raceCountdown.text
                    color: Theme.gold
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                }
            }
            Text {
                id: raceInfoText
                objectName: "raceInfo"
                visible: RaceUIPanel.raceInfoShown
                width: parent.width
                // The band is low: its lines run on, a little smaller, to leave the field room.
                text: root.band ? RaceUIPanel.raceInfo.replace(/\n/g, " \u00b7 ") : RaceUIPanel.raceInfo
                wrapMode: Text.Wrap
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: root.band ? Theme.fontSmall - 2 : Theme.fontSmall
            }
            Rectangle {
                id: runnerRule
                visible: RaceUIPanel.runnerListShown
                width: parent.width
                height: 2
                color: Theme.leather
                opacity: 0.5
            }
            Flickable {
                id: runnerScroll
                objectName: "runnerScroll"
                visible: RaceUIPanel.runnerListShown
                width: parent.width
                height: Math.min(runners.implicitHeight, Math.max(60, raceCard.runnerRoom))
                contentWidth: width
                contentHeight: runners.implicitHeight
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                // One line per runner; the player's own marked with the star.
                Column {
                    id: runners
                    objectName: "runnerList"
                    width: runnerScroll.width - (runnerScroll.interactive ? 10 : 0)
                    spacing: 2
                    Repeater {
                        model: RaceUIPanel.runnerRows
                        delegate: Item {
                            id: runnerRow
                            required property var modelData
                            required property int index
                            width: parent ? parent.width : 0
                            height: Math.max(runnerText.implicitHeight, 22)
                            OwnMark {
                                id: runnerMark
                                visible: runnerRow.modelData.own
                                size: 20
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                id: runnerText
                                anchors.left: parent.left
                                anchors.leftMargin: runnerRow.modelData.own ? runnerMark.width + 6 : 0
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: runnerRow.modelData.text
                                elide: Text.ElideRight
                                color: runnerRow.modelData.own ? Theme.goldDark : Theme.ink
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontSmall
                                font.bold: runnerRow.modelData.own
                            }
                            PressArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: RaceUIPanel.ClickRunners(runnerRow.index)
                            }
                        }
                    }
                }
                // How far down the field the list is.
                Rectangle {
                    visible: runnerScroll.interactive
                    parent: runnerScroll
                    anchors.right: parent.right
                    y: runnerScroll.visibleArea.yPosition * runnerScroll.height
                    width: 6
                    height: runnerScroll.visibleArea.heightRatio * runnerScroll.height
                    radius: 3
                    color: Theme.leather
                    opacity: 0.6
                }
            }
        }
    }

    // Running order of the leaders; slim chips in the band, where the horses need the room.
    Column {
        objectName: "runnerOrder"
        visible: RaceUIPanel.runnerOrderShown
        layer.enabled: true // drawn once into a picture, not glyph by glyph on every race frame
        x: root.band ? Theme.pad / 2 : Theme.pad
        y: root.band ? Theme.raceBandOrderTop : Theme.pad // in the band: under the player's name
        spacing: root.band ? 3 : 4
        Repeater {
            model: RaceUIPanel.runnerOrder
            delegate: Rectangle {
                id: place
                required property string modelData
                required property int index
                // (the band is the tall window's: a delegate sees the singletons, not the view's ids)
                width: placeText.implicitWidth + (WebLayoutResizer.tall ? 18 : 28)
                height: WebLayoutResizer.tall ? Theme.raceBandChip : 40
                radius: height / 2
                color: index === 0 ? Theme.gold : Theme.shade
                border.color: index === 0 ? Theme.goldDark : Theme.cream
                border.width: 2
                Text {
                    id: placeText
                    anchors.centerIn: parent
                    text: place.modelData
                    color: place.index === 0 ? Theme.ink : Theme.cream
                    font.family: Theme.fontFamily
                    font.pixelSize: WebLayoutResizer.tall ? Theme.fontSmall - 3 : Theme.fontNormal
                    font.bold: true
                }
            }
        }
    }

    // Cash, sound, settings; a size smaller in the band, over the leaders' heads.
    Row {
        id: moneyRow
        objectName: "cashRow"
        layer.enabled: true
        anchors.right: parent.right
        anchors.rightMargin: root.band ? Theme.pad / 2 : Theme.pad
        y: root.band ? Theme.pad / 2 : Theme.pad
        scale: root.band ? 0.8 : 1
        transformOrigin: Item.TopRight
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: cashRow.implicitWidth + 28
            height: 48
            radius: 24
            color: Theme.night
            border.color: Theme.gold
            border.width: Theme.border
            Row {
                id: cashRow
                anchors.centerIn: parent
                spacing: 8
                IconGlyph { anchors.verticalCenter: parent.verticalCenter; name: "coin"; width: 30; height: 30 }
                Text {
                    objectName: "cash"
                    anchors.verticalCenter: parent.verticalCenter
                    text: RaceUIPanel.cash
                    color: Theme.cream
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                }
            }
        }
        MapCornerButton {
            objectName: "soundToggle"
            scale: 0.75
            face: RaceUIPanel.soundOnSettings ? Theme.ok : Theme.inkSoft
            glyph: RaceUIPanel.soundOnSettings ? "\u266B" : "\u2715"
            onClicked: RaceUIPanel.SaveSoundState(!RaceUIPanel.soundOnSettings)
        }
        MapCornerButton {
            objectName: "settingsButton"
            visible: RaceUIPanel.settingsButtonShown
            scale: 0.75
            face: Theme.leather
            glyph: "\u2699"
            onClicked: RaceUIPanel.ClickSettings()
        }
    }

    // Navigation: a column over the track's right side on a wide window; under the race band of a
    // tall one, a single row of smaller buttons in the dock.
    Flow {
        id: nav
        objectName: "mainNavButtons"
        visible: RaceUIPanel.mainNavShown
        layer.enabled: true
        readonly property int count: 5 + (RaceUIPanel.chatButtonShown ? 1 : 0) + (RaceUIPanel.profileButtonShown ? 1 : 0)
        readonly property real cell: root.band ? Math.floor((width - (count - 1) * spacing) / count) : 170
        readonly property real cellHeight: root.band ? Theme.raceDockHeight - Theme.raceDockTicker - 10 : Theme.buttonHeight
        readonly property int cellFont: root.band ? Theme.fontSmall - 1 : Theme.fontNormal
        x: root.band ? Theme.pad / 2 : parent.width - Theme.pad - width
        y: root.band ? root.bandHeight + Theme.raceDockTicker + 4 : tickerBar.y - Theme.pad - height
        width: root.band ? root.width - Theme.pad : root.tall ? root.width - 2 * Theme.pad : 180
        layoutDirection: root.band ? Qt.LeftToRight : Qt.RightToLeft
        spacing: root.band ? 6 : 8
        GameButton {
            width: nav.cell; height: nav.cellHeight; fontSize: nav.cellFont
            text: "Map"
            onClicked: RaceUIPanel.ClickMap()
        }
        GameButton {
            width: nav.cell; height: nav.cellHeight; fontSize: nav.cellFont
            text: "Stables"
            onClicked: RaceUIPanel.ClickStables()
        }
        GameButton {
            width: nav.cell; height: nav.cellHeight; fontSize: nav.cellFont
            text: "Race List"
            onClicked: RaceUIPanel.ClickRaceList()
        }
        GameButton {
            objectName: "myRacesButton"
            width: nav.cell; height: nav.cellHeight; fontSize: nav.cellFont
            text: "My Races"
            onClicked: Navigator.open("MyRaces")
        }
        GameButton {
            width: nav.cell; height: nav.cellHeight; fontSize: nav.cellFont
            text: "Bet"
            face: Theme.ok
            edge: Theme.grassDark
            textColor: Theme.cream
            onClicked: BettingPanel.GetNextBettingRace()
        }
        GameButton {
            visible: RaceUIPanel.chatButtonShown
            width: nav.cell; height: nav.cellHeight; fontSize: nav.cellFont
            text: "Chat"
            face: Theme.sky
            edge: Theme.night
            textColor: Theme.cream
            onClicked: RaceUIPanel.ClickChat()
        }
        GameButton {
            visible: RaceUIPanel.profileButtonShown
            width: nav.cell; height: nav.cellHeight; fontSize: nav.cellFont
            text: "Profile"
            face: Theme.sky
            edge: Theme.night
            textColor: Theme.cream
            onClicked: RaceUIPanel.ClickProfile()
        }
    }

    // Activity ticker: along the bottom edge, or at the top of the tall window's dock.
    Rectangle {
        id: tickerBar
        objectName: "tickerBar"
        anchors { left: parent.left; right: parent.right }
        y: root.band ? root.bandHeight : root.height - height
        height: root.band ? Theme.raceDockTicker : Theme.tickerHeight
        color: root.band ? Theme.sky : Theme.shade
        clip: true
        Text {
            id: tickerText
            objectName: "ticker"
            visible: RaceUIPanel.tickerShown
            anchors.verticalCenter: parent.verticalCenter
            // At -0.5 the line rests at the left edge; 1.5 is off to the right, -1.5 off to the left.
            x: Theme.pad + (RaceUIPanel.tickerSlide + 0.5) * tickerBar.width
            text: RaceUIPanel.ticker
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: root.band ? Theme.fontSmall : Theme.fontNormal
        }
        PressArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: RaceUIPanel.ClickTicker()
        }
    }
}
