import QtQuick
import Quellmare

// One stall: the stall picture, the horse's head looking out over the half door, its name
// board, the feed bucket and trainer's hat, and the status line when the horse is away.
Item {
    id: slot
    required property var modelData
    readonly property StableListItem item: modelData

    width: 280
    height: 500

    StallPicture {
        id: back
        anchors.fill: parent
        seed: slot.item.index
        painted: slot.item.paintsShown
        doorColor: slot.item.doorColor
        crossColor: slot.item.crossColor
        festive: slot.item.festive
        shutterClosed: !slot.item.hasHorse && slot.item.textOverlay === ""
        construction: !slot.item.hasHorse && slot.item.textOverlay === "Expand Stables"
    }

    RunnerPortrait {
        id: portrait
        objectName: "slotPortrait"
        width: 176
        height: 176
        x: (slot.width - width) / 2
        y: slot.height * 0.62 - height + 40
        visible: slot.item.hasHorse && slot.item.portraitShown
        runnerId: slot.item.runnerId
        // The dark stall is the head's backdrop here.
        hasBackground: false
        Component.onCompleted: {
            if (!slot.item.hasHorse)
                return
            portrait.Init(true, false)
            if (slot.item.birthdayHat)
                portrait.ShowBirthdayHat()
        }
    }

    StallPicture {
        anchors.fill: parent
        front: true
        seed: slot.item.index
        painted: slot.item.paintsShown
        doorColor: slot.item.doorColor
        crossColor: slot.item.crossColor
        construction: back.construction
    }

    StableBanner {
        objectName: "stableBanner"
        visible: slot.item.paintsShown && slot.item.bannerSprite >= 2
        pattern: slot.item.bannerSprite
        color1: slot.item.bannerColor1
        color2: slot.item.bannerColor2
        width: 70
        height: 62
        x: (slot.width - width) / 2
        y: slot.height * 0.205
    }

    // Stall number on the door post.
    Rectangle {
        x: slot.width * 0.07
        y: slot.height * 0.265
        width: 40
        height: 40
        radius: 20
        color: Theme.parchment
        border.color: Theme.leatherDark
        border.width: Theme.border
        Text {
            anchors.centerIn: parent
            text: slot.item.stableNumber
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    // What the horse is doing while it is not at home, or what an empty stall offers.
    Rectangle {
        objectName: "slotOverlay"
        visible: slot.item.textOverlay !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: slot.height * 0.36
        width: Math.min(slot.width * 0.8, overlayText.implicitWidth + 2 * Theme.pad)
        height: overlayText.implicitHeight + Theme.pad
        radius: Theme.radius
        color: Theme.shade
        border.color: Theme.gold
        border.width: 2
        Text {
            id: overlayText
            anchors.centerIn: parent
            width: slot.width * 0.8 - 2 * Theme.pad
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: slot.item.textOverlay
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    // Feed bucket and trainer's hat on the straw.
    Image {
        objectName: "bucketIcon"
        visible: slot.item.iconsShown
        source: slot.item.bucketReady ? "image://art/icon/bucket" : "image://art/icon/bucketEmpty"
        width: 46
        height: 46
        x: 4
        y: slot.height * 0.86
    }
    Image {
        objectName: "hatIcon"
        visible: slot.item.iconsShown
        source: slot.item.hatReady ? "image://art/icon/trainerHat" : "image://art/icon/trainerHatGrey"
        width: 46
        height: 46
        x: slot.width - width - 4
        y: slot.height * 0.86
    }

    // Name board under the stall.
    Rectangle {
        visible: slot.item.nameShown
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.bottom
        anchors.topMargin: 6
        width: Math.max(150, nameText.implicitWidth + 2 * Theme.pad)
        height: 42
        radius: 8
        color: Theme.parchment
        border.color: Theme.leatherDark
        border.width: Theme.border
        Text {
            id: nameText
            anchors.centerIn: parent
            text: slot.item.horseName
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    PressArea {
        yOffset: 0.01
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: slot.item.ClickStable()
    }
}
