import QtQuick
import Quellmare

// The advert while it plays: a full-screen card of our own art with a countdown. Skipping before
// the countdown ends forfeits the reward; afterwards the card closes with it.
Rectangle {
    id: root
    objectName: "adCardView"
    anchors.fill: parent
    visible: KvAdWrapper.playing
    color: Theme.night

    MouseArea { anchors.fill: parent; onClicked: KvAdWrapper.ClickAdvert() }

    // The advert itself: our feed merchant's poster, a sunny paddock with a horse and a sack of oats.
    Rectangle {
        id: art
        anchors.centerIn: parent
        width: Math.min(root.width - 2 * Theme.pad, 900)
        height: Math.min(width * 0.62, root.height - 220)
        radius: Theme.radius
        clip: true
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#8cc3e8" }
            GradientStop { position: 0.6; color: "#dff0fb" }
        }
        Rectangle {
            x: art.width * 0.78; y: art.height * 0.08
            width: art.height * 0.18; height: width; radius: width / 2
            color: Theme.highlight
        }
        Rectangle {
            x: -art.width * 0.1; y: art.height * 0.55
            width: art.width * 0.8; height: art.height; radius: height / 2
            color: Theme.grass
        }
        Rectangle {
            x: art.width * 0.4; y: art.height * 0.62
            width: art.width * 0.9; height: art.height; radius: height / 2
            color: Theme.grassDark
        }
        Image {
            x: art.width * 0.08
            y: art.height * 0.28
            width: art.height * 0.6
            height: width
            source: "image://art/icon/horse"
            sourceSize.width: Math.round(width)
            sourceSize.height: Math.round(height)
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        // The sack of oats.
        Rectangle {
            id: sack
            x: art.width * 0.62
            y: art.height * 0.42
            width: art.width * 0.22
            height: art.height * 0.42
            radius: width * 0.2
            color: Theme.parchment
            border.color: Theme.leatherDark
            border.width: Theme.border
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: -height * 0.4
                width: parent.width * 0.5; height: parent.height * 0.2; radius: height / 2
                color: Theme.gold
                border.color: Theme.goldDark
                border.width: 2
            }
            Text {
                anchors.centerIn: parent
                text: "OATS"
                color: Theme.leather
                font.family: Theme.fontFamily
                font.pixelSize: Math.max(Theme.fontNormal, sack.width * 0.22)
                font.bold: true
            }
        }
        Text {
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Theme.pad }
            horizontalAlignment: Text.AlignHCenter
            text: "Meadowmill Feeds"
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        Text {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: Theme.pad }
            horizontalAlignment: Text.AlignHCenter
            text: "Oats that win races"
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
            style: Text.Outline
            styleColor: Theme.grassDark
        }
        // The frame on top, so the hills do not cover it.
        Rectangle {
            anchors.fill: parent
            radius: art.radius
            color: "transparent"
            border.color: Theme.gold
            border.width: Theme.border
        }
    }
    // The picture clips square: this ring, the backdrop's colour, rounds its corners off.
    Rectangle {
        anchors.fill: art
        anchors.margins: -art.radius
        radius: 2 * art.radius
        color: "transparent"
        border.color: root.color
        border.width: art.radius
    }
    // Time left until the reward is earned.
    Rectangle {
        id: bar
        anchors { horizontalCenter: parent.horizontalCenter; top: art.bottom; topMargin: Theme.pad }
        width: art.width
        height: 10
        radius: 5
        color: Theme.inkSoft
        Rectangle {
            height: parent.height
            radius: parent.radius
            width: parent.width * (1 - KvAdWrapper.secondsLeft / Math.max(1, KvAdWrapper.adSeconds))
            color: Theme.gold
        }
    }
    Text {
        objectName: "adCountdown"
        anchors { horizontalCenter: parent.horizontalCenter; top: bar.bottom; topMargin: Theme.pad / 2 }
        text: KvAdWrapper.countdownText
        color: Theme.highlight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLarge
    }
    Text {
        anchors { left: parent.left; bottom: parent.bottom; margins: Theme.pad }
        visible: KvAdWrapper.testMode
        text: "Test advert"
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
    GameButton {
        objectName: "adCardClose"
        anchors { right: parent.right; top: parent.top; margins: Theme.pad }
        implicitWidth: 200
        text: KvAdWrapper.canClose ? "Close" : "Skip"
        face: KvAdWrapper.canClose ? Theme.gold : Theme.parchment
        onClicked: KvAdWrapper.canClose ? KvAdWrapper.Finish() : KvAdWrapper.Skip()
    }
}
