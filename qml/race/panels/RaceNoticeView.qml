import QtQuick
import Quellmare

// The notice before one of the player's races: a card low over whatever is open, with the way to
// the race (or to the list, for a race abroad) and a close button. Only the card takes clicks.
Item {
    id: root
    objectName: "raceNoticeView"
    anchors.fill: parent
    visible: RaceNotice.visible
    Component.onCompleted: RaceNotice.view = root


    Rectangle {
        id: card
        objectName: "raceNoticeCard"
        anchors.horizontalCenter: parent.horizontalCenter
        // Low on the screen: above the race view's ticker, clear of its buttons; on a tall screen
        // over the foot of the chat, away from its input at the top.
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.tickerHeight + 2 * Theme.pad
        width: Math.min(root.width - 2 * Theme.pad, 760)
        height: Math.max(84, message.implicitHeight + 2 * Theme.pad)
        radius: Theme.radius
        color: Theme.leather
        border.color: Theme.gold
        border.width: Theme.border

        MouseArea { anchors.fill: parent } // a tap beside the buttons stays on the card

        IconGlyph {
            id: icon
            x: Theme.pad
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            name: "horse"
        }
        Text {
            id: message
            objectName: "raceNoticeText"
            anchors.left: icon.right
            anchors.leftMargin: Theme.pad * 0.75
            anchors.right: action.left
            anchors.rightMargin: Theme.pad * 0.75
            anchors.verticalCenter: parent.verticalCenter
            text: RaceNotice.text
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        GameButton {
            id: action
            objectName: "raceNoticeAction"
            anchors.right: close.left
            anchors.rightMargin: Theme.pad * 0.5
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(130, implicitWidth - 30)
            text: RaceNotice.actionText
            face: Theme.ok
            edge: Theme.grassDark
            textColor: Theme.cream
            onClicked: RaceNotice.Act()
        }
        MapCornerButton {
            id: close
            objectName: "raceNoticeClose"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            scale: 0.6
            face: Theme.danger
            glyph: "\u2715"
            onClicked: RaceNotice.Dismiss()
        }
        // Freshly shown under the pointer, it takes no click meant for what was there.
        MouseArea {
            objectName: "raceNoticeClickGuard"
            anchors.fill: parent
            onPressed: (mouse) => { mouse.accepted = RaceNotice.justShown() }
        }
    }
}
