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
    // own horses starred. A tap on its title folds it.
    Rectangle {
        id: strip
        objectName: "positionStrip"
        layer.enabled: true // drawn once per change into a picture, not glyph by glyph every frame
        visible: Races.positionStrip.length > 0
        anchors.left: parent.left
        anchors.leftMargin: Theme.pad
        // Clear of the replay controls: above them, with only the leading rows that fit.
        readonly property real room: replayControls.coverTop > 0 ? replayControls.coverTop - 2 * Theme.pad : parent.height
        readonly property int rows: Math.max(0, Math.floor((room - Theme.pad - 19) / 22))
        y: Math.max(Theme.pad, Math.min((parent.height - height) / 2, room + Theme.pad - height))
        width: 250
        height: Math.min(stripColumn.implicitHeight + Theme.pad, Theme.pad / 2 + 19 + 22 * rows)
        clip: true
        radius: Theme.radius
        color: Theme.shade
        Column {
            id: stripColumn
            x: Theme.pad / 2
            y: Theme.pad / 2
            width: parent.width - Theme.pad
            spacing: 2
            Text {
                text: Races.stripWanted ? qsTr("Positions \u25be") : qsTr("Positions \u25b8")
                color: Theme.gold
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
                PressArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: Races.ToggleStrip()
                }
            }
            Repeater {
                // Counted, not listed: the rows stay and only their texts change as the field moves.
                model: Races.stripWanted ? Races.positionStrip.length : 0
                Item {
                    id: stripRow
                    required property int index
                    readonly property string line: Races.positionStrip[index] ?? ""
                    readonly property var parts: line.split("\t")
                    width: 250 - Theme.pad
                    height: 20
                    Text {
                        anchors.left: parent.left
                        width: parent.width - 64
                        elide: Text.ElideRight
                        text: stripRow.parts[0]
                        color: text.indexOf("\u2605") >= 0 ? Theme.gold : Theme.cream
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: text.indexOf("\u2605") >= 0
                    }
                    Text {
                        anchors.right: parent.right
                        text: stripRow.parts.length > 1 ? stripRow.parts[1] : ""
                        color: Theme.highlight
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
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

    // Camera selector: a strip that slides out from the left edge.
    Item {
        id: cameraStrip
        x: CameraModes.x
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.tickerHeight + Theme.pad
        width: parent.width - 120
        height: Theme.buttonHeight

        Rectangle {
            visible: CameraModes.frameShown
            anchors.fill: parent
            radius: Theme.radius
            color: Theme.shade
            border.color: Theme.leather
            border.width: Theme.border

            Row {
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
        }

        Rectangle {
            id: cameraButton
            objectName: "cameraButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.pad
            anchors.verticalCenter: parent.verticalCenter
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

    Text {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.pad
        text: Races.playerName
        color: Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        style: Text.Outline
        styleColor: Theme.ink
    }

    Text {
        visible: Races.slowFrames
        objectName: "slowFramesLink"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.pad
        // Above the camera button, clear of the ticker and the navigation buttons.
        anchors.bottomMargin: replayControls.coverTop > 0 ? parent.height - replayControls.coverTop + Theme.pad
                              : Theme.tickerHeight + Theme.buttonHeight + 2 * Theme.pad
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
