import QtQuick
import Quellmare

// The race view: the track drawn by RaceTrack, with the start countdown, the running order,
// the camera selector and the photo flash over it. Shown while Races has a race set up.
Item {
    id: root
    objectName: "raceView"
    visible: Races.shown
    clip: true
    Component.onCompleted: Races.view = root

    // The tall window's race band: low, with the ticker and the navigation in a dock below it.
    readonly property bool band: WebLayoutResizer.tall && height < width
    // What the bottom row (camera button, its selector, the replay bar) leaves above it.
    readonly property real bottomRow: band ? Theme.pad / 2 : Theme.tickerHeight + Theme.pad
    // The position strip starts folded in the band, whatever the wide window's strip does.
    property bool bandStripOpen: false
    readonly property bool stripOpen: band ? bandStripOpen : Races.stripWanted

    RaceTrack {
        id: track
        anchors.fill: parent
    }

    // The photo at the line: a camera flash, and who was caught.
    Rectangle {
        anchors.fill: parent
        color: Theme.cream
        opacity: Races.photoFlash
    }
    PhotoCaption {
        // Above the replay controls when they show.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: replayControls.coverTop > 0 ? replayControls.coverTop : parent.height
        text: Races.photoCaption
        target: track.photoTarget
    }

    // The position strip: all runners in order and their distance to the line; the player's
    // own horses starred. A tap on its title folds it. In the band: a slim column at the left
    // edge under the running order, where only the last runners pass.
    Rectangle {
        id: strip
        objectName: "positionStrip"
        layer.enabled: true // drawn once per change into a picture, not glyph by glyph every frame
        visible: Races.positionStrip.length > 0
        x: root.band ? Theme.pad / 2 : Theme.pad
        // Clear of the replay controls: above them, with only the leading rows that fit.
        readonly property real room: replayControls.coverTop > 0 ? replayControls.coverTop - 2 * Theme.pad : parent.height
        readonly property int rowHeight: root.band ? 15 : 22
        readonly property real bandRoom: (replayControls.coverTop > 0 ? replayControls.coverTop
                                          : parent.height - root.bottomRow - Theme.buttonHeight) - Theme.pad / 2 - y
        readonly property int rows: Math.max(0, Math.floor(((root.band ? bandRoom : room - Theme.raceWideStripTop) - 19) / rowHeight))
        // Wide: under the leaders' four chips, which a big field's strip would otherwise run into.
        y: root.band ? Theme.raceBandStripTop
                     : Math.max(Theme.raceWideStripTop, Math.min((parent.height - height) / 2, room + Theme.pad - height))
        width: root.band ? (root.stripOpen ? 160 : stripTitle.implicitWidth + Theme.pad) : 250
        height: Math.min(stripColumn.implicitHeight + Theme.pad, Theme.pad / 2 + 19 + rowHeight * rows)
        clip: true
        radius: Theme.radius
        color: Theme.shade
        Column {
            id: stripColumn
            x: Theme.pad / 2
            y: Theme.pad / 2
            width: parent.width - Theme.pad
            spacing: root.band ? 1 : 2
            Text {
                id: stripTitle
                text: root.stripOpen ? qsTr("Positions \u25be") : qsTr("Positions \u25b8")
                color: Theme.gold
                font.family: Theme.fontFamily
                font.pixelSize: root.band ? Theme.fontSmall - 2 : Theme.fontSmall
                font.bold: true
                PressArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: {
                        if (root.band)
                            root.bandStripOpen = !root.bandStripOpen
                        else
                            Races.ToggleStrip()
                    }
                }
            }
            Repeater {
                // Counted, not listed: the rows stay and only their texts change as the field moves.
                model: root.stripOpen ? Races.positionStrip.length : 0
                Item {
                    id: stripRow
                    required property int index
                    readonly property string line: Races.positionStrip[index] ?? ""
                    readonly property var parts: line.split("\t")
                    // (a delegate sees the singletons, not the view's ids: the band is the tall window's)
                    width: parent ? parent.width : 0
                    height: WebLayoutResizer.tall ? 14 : 20
                    Text {
                        anchors.left: parent.left
                        width: parent.width - 64
                        elide: Text.ElideRight
                        text: stripRow.parts[0]
                        color: text.indexOf("\u2605") >= 0 ? Theme.gold : Theme.cream
                        font.family: Theme.fontFamily
                        font.pixelSize: WebLayoutResizer.tall ? 11 : 14
                        font.bold: text.indexOf("\u2605") >= 0
                    }
                    Text {
                        anchors.right: parent.right
                        text: stripRow.parts.length > 1 ? stripRow.parts[1] : ""
                        color: Theme.highlight
                        font.family: Theme.fontFamily
                        font.pixelSize: WebLayoutResizer.tall ? 11 : 14
                    }
                }
            }
        }
    }

    // Start countdown.
    Rectangle {
        id: countdownBox
        visible: Races.countdownShown && Races.countdown.text !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: parent.height * 0.06
        width: Math.max(countdownTitle.implicitWidth, countdownValue.implicitWidth) + Theme.pad * 3
        height: countdownTitle.implicitHeight + countdownValue.implicitHeight + Theme.pad * 2
        radius: Theme.radius
        color: Theme.shade
        border.color: Theme.gold
        border.width: Theme.border

        Column {
            anchors.centerIn: parent
            Text {
                id: countdownTitle
                anchors.horizontalCenter: parent.horizontalCenter
                text: Races.raceTitle
                color: Theme.parchment
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Text {
                id: countdownValue
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Starts in ") + Races.countdown.text
                color: Theme.gold
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
                style: Text.Outline
                styleColor: Theme.ink
            }
        }
    }

    // Running order of the first four.
    Rectangle {
        visible: Races.runningOrderShown && Races.runningOrder.length > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.pad
        width: orderColumn.implicitWidth + Theme.pad * 2
        height: orderColumn.implicitHeight + Theme.pad
        radius: Theme.radius
        color: Theme.shade

        Column {
            id: orderColumn
            anchors.centerIn: parent
            spacing: 2
            Repeater {
                model: Races.runningOrder
                Text {
                    required property string modelData
                    required property int index
                    text: (index + 1) + ".  " + modelData
                    color: index === 0 ? Theme.gold : Theme.cream
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: index === 0
                }
            }
        }
    }

    // Camera selector: a strip that slides out from the left edge. The band is too narrow for
    // a row of every runner past that edge: there the strip opens flush with it, and its options
    // wrap onto more rows, upwards.
    Item {
        id: cameraStrip
        readonly property real closedX: 200 - root.width
        x: root.band ? closedX + (CameraModes.x - closedX) * (Theme.pad / 2 - closedX) / (-80 - closedX) : CameraModes.x
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.bottomRow
        width: parent.width - 120
        height: root.band && CameraModes.frameShown ? Math.max(Theme.buttonHeight, bandOptions.height + 12) : Theme.buttonHeight

        Rectangle {
            visible: CameraModes.frameShown
            anchors.fill: parent
            radius: Theme.radius
            color: Theme.shade
            border.color: Theme.leather
            border.width: Theme.border

            Row {
                visible: !root.band
                anchors.right: parent.right
                anchors.rightMargin: cameraButton.width + Theme.pad * 2
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Repeater {
                    model: CameraModes.options
                    Rectangle {
                        required property string modelData
                        required property int index
                        width: Math.max(40, optionText.implicitWidth + 16)
                        height: 40
                        radius: 8
                        color: CameraModes.rowColor(index)
                        Text {
                            id: optionText
                            anchors.centerIn: parent
                            text: parent.modelData
                            color: Theme.cream
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                            font.bold: true
                        }
                        PressArea {
                            anchors.fill: parent
                            onClicked: CameraModes.ClickOption(parent.modelData)
                        }
                    }
                }
            }
            Flow {
                id: bandOptions
                objectName: "cameraOptionsInBand"
                visible: root.band
                anchors.right: parent.right
                anchors.rightMargin: cameraButton.width + Theme.pad * 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                width: parent.width - cameraButton.width - 2.5 * Theme.pad
                spacing: 4
                Repeater {
                    model: root.band ? CameraModes.options : []
                    Rectangle {
                        required property string modelData
                        required property int index
                        width: Math.max(38, bandOptionText.implicitWidth + 12)
                        height: 38
                        radius: 8
                        color: CameraModes.rowColor(index)
                        Text {
                            id: bandOptionText
                            anchors.centerIn: parent
                            text: parent.modelData
                            color: Theme.cream
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall - 2
                            font.bold: true
                        }
                        PressArea {
                            anchors.fill: parent
                            onClicked: CameraModes.ClickOption(parent.modelData)
                        }
                    }
                }
            }
        }

        Rectangle {
            id: cameraButton
            objectName: "cameraButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.pad
            anchors.bottom: parent.bottom
            anchors.bottomMargin: (Theme.buttonHeight - height) / 2
            width: 48
            height: 48
            radius: 24
            color: Theme.leather
            border.color: Theme.gold
            border.width: Theme.border
            Image {
                anchors.centerIn: parent
                width: 30
                height: 30
                source: "image://art/icon/camera"
                smooth: true
            }
            Text {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                text: CameraModes.currentModeDisplay
                color: Theme.gold
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
                style: Text.Outline
                styleColor: Theme.ink
            }
            PressArea {
                anchors.fill: parent
                onClicked: CameraModes.ClickCamera()
            }
        }
    }

    // The player's name, top left (in the band the running order starts under it).
    Text {
        objectName: "playerName"
        x: root.band ? Theme.pad / 2 : Theme.pad
        y: root.band ? Theme.pad / 4 : Theme.pad
        text: Races.playerName
        color: Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        style: Text.Outline
        styleColor: Theme.ink
    }

    Text {
        // In the band the photo caption may need this corner for its second or so.
        visible: Races.slowFrames && !(root.band && Races.photoCaption !== "")
        objectName: "slowFramesLink"
        // Above the camera button, clear of the ticker and the navigation buttons; in the band
        // at the right, where the position strip does not come down.
        x: root.band ? parent.width - width - Theme.pad / 2 : Theme.pad
        anchors.bottom: parent.bottom
        anchors.bottomMargin: replayControls.coverTop > 0 ? parent.height - replayControls.coverTop + (root.band ? 4 : Theme.pad)
                              : root.bottomRow + Theme.buttonHeight + (root.band ? 4 : Theme.pad)
        text: qsTr("Running slowly?")
        color: Theme.highlight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.underline: true
        PressArea {
            anchors.fill: parent
            onClicked: Races.OpenPerformanceGuide()
        }
    }

    // A replay says so, offers the player's own live race when it comes, and plays at the
    // player's speed, scrubbed or skipped to the finish. Last: on top of the other overlays.
    ReplayControlsView {
        id: replayControls
    }
}
