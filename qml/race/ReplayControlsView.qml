import QtQuick
import Quellmare

// Over a replay: the offer of the player's live race, then the playback bar (speeds, skip to
// the finish, scrub bar with the winner's moment marked). It sits just above the ticker, between
// the camera button's column and the race panel's navigation buttons; in the tall window's band,
// whose ticker and navigation are in the dock below, it is one slim row along the bottom edge.
Item {
    id: root
    objectName: "replayControlsView"
    anchors.fill: parent
    // In a narrow race band the race card of the countdown takes the room: the controls come
    // up with the start (a few seconds later). In the tall window's band the camera selector,
    // while open, has the bottom row: the controls come back when a mode is picked.
    visible: Races.replaying && !(band && CameraModes.frameShown)
             && !(narrow && (RaceUIPanel.raceInfoShown || RaceUIPanel.runnerListShown))

    // The top of what this view covers (0 when nothing), for overlays that must stay clear of it.
    readonly property real coverTop: !visible ? 0
        : height - bottomGap - (ReplayControls.shown ? barHeight + tagHeight : 0)
          - (offerShown ? offerHeight + 8 : 0)
    // The camera button's column on the left; the race panel's navigation on the right (wide:
    // one column of buttons; the band has none).
    readonly property bool band: WebLayoutResizer.tall && height < width
    readonly property real leftReserve: band ? 1.5 * Theme.pad + 48 : 2 * Theme.pad + 48
    readonly property real rightReserve: band ? Theme.pad / 2 : 2 * Theme.pad + 180
    readonly property real barWidth: Math.max(0, Math.min(680, width - leftReserve - rightReserve))
    readonly property bool narrow: barWidth < 420
    readonly property int chipHeight: band ? 34 : 40
    // The band's bar is one row: what it is, the speeds, the scrub bar and the skip.
    readonly property real barHeight: band ? chipHeight + Theme.pad : 2 * chipHeight + 6 + Theme.pad
    readonly property real tagHeight: band ? 0 : 36 // the tags above the bar, with the gap under them
    readonly property real offerHeight: band ? 40 : narrow ? 64 : Theme.buttonHeight
    // The band's race card stands at the right (as wide as the race panel makes it): the offer
    // keeps to the left of it.
    readonly property real offerRoom: band ? width - Math.min(360, width * 0.42) - 1.5 * Theme.pad - leftReserve : barWidth
    // The camera selector, while open, slides out along the bar's row, and the notice of the
    // player's own race comes up low over the race view of a wide window: the bar steps above
    // either (the notice's card is at least 84 high, over the ticker and a gap of 2 pads).
    readonly property bool noticeLow: RaceNotice.visible && !WebLayoutResizer.tall
    readonly property real bottomGap: band ? Theme.pad / 2
        : Theme.tickerHeight + Theme.pad
          + Math.max(CameraModes.frameShown ? Theme.buttonHeight + Theme.pad : 0, noticeLow ? 84 + 1.5 * Theme.pad : 0)
    // The notice says the same as the offer, with its own button: one of them is enough.
    readonly property bool offerShown: Races.liveOffer !== "" && !RaceNotice.visible

    Column {
        id: column
        x: Math.max(root.leftReserve, Math.min((root.width - root.barWidth) / 2,
                                               root.width - root.rightReserve - root.barWidth))
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.bottomGap
        width: root.barWidth
        spacing: 8

        Rectangle {
            objectName: "watchLive"
            visible: root.offerShown
            width: Math.min(root.offerRoom, liveText.implicitWidth + Theme.pad * 2)
            height: root.offerHeight
            // In the band the race card may stand at the right: the offer keeps to the left.
            x: root.band ? 0 : (parent.width - width) / 2
            radius: Theme.radius
            color: liveArea.pressed ? Theme.goldDark : Theme.gold
            border.color: Theme.leatherDark
            border.width: Theme.border
            Text {
                id: liveText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, root.offerRoom - Theme.pad * 2)
                text: Races.liveOffer
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: root.band ? Theme.fontSmall - 2 : root.narrow ? Theme.fontSmall : Theme.fontNormal
                font.bold: true
            }
            PressArea {
                id: liveArea
                anchors.fill: parent
                onClicked: Races.WatchLive()
            }
        }

        // What this is on the left; slow motion, when it is on, on the right (the chosen speed
        // stays lit in the bar).
        Item {
            visible: ReplayControls.shown && !root.band
            width: parent.width
            height: root.tagHeight - 8
            Rectangle {
                objectName: "replayTag"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                width: replayTag.implicitWidth + 20
                height: replayTag.implicitHeight + 8
                radius: height / 2
                color: Theme.shade
                Text {
                    id: replayTag
                    anchors.centerIn: parent
                    text: ReplayControls.title
                    color: Theme.cream
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                    font.letterSpacing: 3
                }
            }
            Rectangle {
                objectName: "slowMotionBadge"
                visible: ReplayControls.slowMotion
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: slowText.implicitWidth + 20
                height: slowText.implicitHeight + 8
                radius: height / 2
                color: Theme.danger
                Text {
                    id: slowText
                    anchors.centerIn: parent
                    text: ReplayControls.slowMotionText
                    color: Theme.cream
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                }
            }
        }

        Rectangle {
            id: bar
            objectName: "replayBar"
            visible: ReplayControls.shown
            width: parent.width
            height: root.barHeight
            radius: Theme.radius
            color: Theme.shade
            border.color: Theme.leather
            border.width: 2

            // Wide: the speeds over the scrub bar; the band: all in one row, led by the tag (which
            // turns to the slow-motion badge while that is on).
            Flow {
                id: rows
                x: Theme.pad / 2
                y: Theme.pad / 2
                width: parent.width - Theme.pad
                spacing: 6

                Rectangle {
                    id: bandTag
                    objectName: "replayTagInBar"
                    visible: root.band
                    width: bandTagText.implicitWidth + 16
                    height: root.chipHeight
                    radius: 8
                    color: ReplayControls.slowMotion ? Theme.danger : Theme.night
                    Text {
                        id: bandTagText
                        anchors.centerIn: parent
                        text: ReplayControls.slowMotion ? ReplayControls.slowMotionText : ReplayControls.title
                        color: Theme.cream
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                        font.letterSpacing: ReplayControls.slowMotion ? 0 : 2
                    }
                }

                Row {
                    id: speedRow
                    spacing: 4
                    Repeater {
                        model: ReplayControls.speeds
                        Rectangle {
                            id: chip
                            required property string modelData
                            required property int index
                            readonly property bool chosen: index === ReplayControls.speedIndex
                            objectName: "speed" + index
                            width: Math.max(WebLayoutResizer.tall ? 38 : 44, chipText.implicitWidth + 10)
                            height: WebLayoutResizer.tall ? 34 : 40
                            radius: 8
                            color: chosen ? Theme.gold : (chipArea.pressed ? Theme.leatherDark : Theme.leather)
                            border.color: chosen ? Theme.goldDark : Theme.leatherDark
                            border.width: 2
                            Text {
                                id: chipText
                                anchors.centerIn: parent
                                text: chip.modelData
                                color: chip.chosen ? Theme.ink : Theme.cream
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                            }
                            PressArea {
                                id: chipArea
                                anchors.fill: parent
                                onClicked: ReplayControls.SetSpeed(chip.index)
                            }
                        }
                    }
                }

                Row {
                    spacing: root.band ? 6 : 8
                    width: root.band ? rows.width - bandTag.width - speedRow.width - 2 * rows.spacing : parent.width

                    // The scrub bar: press or drag anywhere on it to put the race at that moment.
                    Item {
                        id: scrub
                        objectName: "scrubBar"
                        width: parent.width - skip.width - parent.spacing
                        height: root.chipHeight
                        opacity: ReplayControls.canScrub ? 1 : 0.5
                        Rectangle {
                            id: groove
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.topMargin: 6
                            height: 10
                            radius: 5
                            color: Theme.night
                            border.color: Theme.leather
                            border.width: 1
                            Rectangle {
                                width: groove.width * ReplayControls.progress
                                height: parent.height
                                radius: parent.radius
                                color: Theme.gold
                            }
                            // Where the winner reaches the line.
                            Rectangle {
                                visible: ReplayControls.finishMark > 0
                                x: groove.width * ReplayControls.finishMark - 1
                                y: -4
                                width: 3
                                height: parent.height + 8
                                color: Theme.cream
                            }
                            Rectangle {
                                x: groove.width * ReplayControls.progress - width / 2
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                radius: 9
                                color: Theme.cream
                                border.color: Theme.goldDark
                                border.width: 2
                            }
                        }
                        Text {
                            anchors.left: parent.left
                            anchors.bottom: parent.bottom
                            text: ReplayControls.timeText
                            color: Theme.cream
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                        MouseArea {
                            anchors.fill: parent
                            anchors.topMargin: -6
                            enabled: ReplayControls.canScrub
                            preventStealing: true
                            onPressed: mouse => {
                                ReplayControls.BeginScrub()
                                ReplayControls.ScrubTo(mouse.x / width)
                            }
                            onPositionChanged: mouse => ReplayControls.ScrubTo(mouse.x / width)
                            onReleased: ReplayControls.EndScrub()
                            onCanceled: ReplayControls.EndScrub()
                        }
                    }

                    Rectangle {
                        id: skip
                        objectName: "skipButton"
                        width: root.narrow || root.band ? 52 : skipText.implicitWidth + 24
                        height: root.chipHeight
                        radius: 8
                        color: skipArea.pressed ? Theme.grassDark : Theme.ok
                        border.color: Theme.grassDark
                        border.width: 2
                        Text {
                            id: skipText
                            anchors.centerIn: parent
                            text: root.narrow || root.band ? "\u25b6\u25b6" : ReplayControls.skipText + "  \u25b6\u25b6"
                            color: Theme.cream
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                            font.bold: true
                        }
                        PressArea {
                            id: skipArea
                            anchors.fill: parent
                            onClicked: ReplayControls.SkipToFinish()
                        }
                    }
                }
            }
        }
    }
}
