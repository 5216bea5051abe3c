import QtQuick
import Quellmare

// What a player without VIP sees at the lab's door: what is inside and where VIP is had.
Item {
    id: root
    objectName: "scienceNagView"
    anchors.fill: parent
    visible: ScienceNag.visible

    Component.onCompleted: ScienceNag.view = root

    StoreCard {
        id: card
        title: ScienceNag.title
        namePrefix: "nag"
        cardWidth: 720
        cardHeight: 470
        onCloseClicked: ScienceNag.Close()

        Text {
            objectName: "nagGlyph"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "\u2697"
            color: Theme.leather
            font.family: Theme.fontFamily
            font.pixelSize: 64
        }
        Text {
            objectName: "nagBody"
            y: 84
            width: card.bodyWidth
            horizontalAlignment: Text.AlignHCenter
            text: ScienceNag.body
            wrapMode: Text.WordWrap
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
        Row {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
            spacing: Theme.pad
            ItemButton {
                objectName: "nagVip"
                text: "Go to City Hall"
                onClicked: ScienceNag.ClickVip()
            }
            ItemButton {
                objectName: "nagClose"
                text: "Not Now"
                face: Theme.cream
                edge: Theme.inkSoft
                onClicked: ScienceNag.Close()
            }
        }
    }
}
