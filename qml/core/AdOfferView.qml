import QtQuick
import Quellmare

// The offer to watch an advert for a reward, over the stables: a character drops in from the top
// and its speech bubble pops up with the two answers.
Item {
    id: root
    objectName: "adOfferView"
    anchors.fill: parent
    visible: AdOfferPanel.visible
    opacity: AdOfferPanel.opacity
    Component.onCompleted: AdOfferPanel.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }

    Item {
        id: cg
        width: Math.min(root.width - 2 * Theme.pad, 640)
        height: 420
        anchors.horizontalCenter: parent.horizontalCenter
        y: (root.height - height) / 2

        // The character, sliding down from above.
        Rectangle {
            id: avatar
            objectName: "adOfferAvatar"
            visible: AdOfferPanel.avatarShown
            width: 170
            height: 170
            radius: width / 2
            x: 0
            y: AdOfferPanel.avatarY + 20
            color: Theme.cream
            border.color: Theme.goldDark
            border.width: Theme.border
            Image {
                anchors.fill: parent
                anchors.margins: 18
                source: "image://art/icon/horse"
                fillMode: Image.PreserveAspectFit
            }
        }

        // The speech bubble with the offer and the buttons.
        Rectangle {
            id: speech
            objectName: "adOfferSpeech"
            visible: AdOfferPanel.speechShown
            scale: AdOfferPanel.speechScale
            transformOrigin: Item.TopLeft
            x: 120
            y: 150
            width: cg.width - x
            height: 210
            radius: Theme.radius
            color: Theme.parchment
            border.color: Theme.leatherDark
            border.width: Theme.border
            Text {
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.pad }
                text: AdOfferPanel.offerText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            Row {
                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Theme.pad }
                spacing: Theme.pad
                GameButton {
                    objectName: "adOfferYes"
                    text: "Watch"
                    onClicked: AdOfferPanel.Confirm()
                }
                GameButton {
                    objectName: "adOfferNo"
                    text: "No thanks"
                    face: Theme.parchment
                    edge: Theme.inkSoft
                    onClicked: AdOfferPanel.Cancel()
                }
            }
        }
    }
}
