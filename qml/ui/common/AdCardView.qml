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

    Image {
        id: art
        anchors.centerIn: parent
        width: Math.min(root.width * 0.86, (root.height - 260) * 2)
        height: width / 2
        source: "image://art/billboard/0"
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Text {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: art.top; bottomMargin: Theme.pad }
        text: "Meadowmill Feeds: oats that win races"
        color: Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    Text {
        objectName: "adCountdown"
        anchors { horizontalCenter: parent.horizontalCenter; top: art.bottom; topMargin: Theme.pad }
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
