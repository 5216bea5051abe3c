import QtQuick
import Quellmare

// The golden haystack's reveal, over everything: the pulsing haystack, its shake and fade, and
// the item found. A tap anywhere drives it.
Item {
    id: root
    objectName: "haystackView"
    anchors.fill: parent
    visible: Haystack.visible
    Component.onCompleted: Haystack.view = root

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#1d2a1a" }
            GradientStop { position: 1; color: "#0b1208" }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: Haystack.Tap()
    }
    Text {
        objectName: "titleText"
        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: root.height * 0.08 }
        text: Haystack.titleText
        color: Qt.rgba(0.7019, 0.6627, 0.5607, Haystack.itemShown ? Haystack.textAlpha : 1)
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    Item {
        id: stage
        anchors.centerIn: parent
        width: Math.min(root.width, root.height) * 0.5
        height: width

        // The haystack's glow, back layer and front layer.
        Item {
            objectName: "haystackRect"
            width: parent.width
            height: parent.height
            x: Haystack.haystackOffset
            scale: Haystack.haystackScale
            opacity: Haystack.haystackAlpha
            Rectangle {
                objectName: "haystackBGUIShadow"
                anchors.centerIn: parent
                width: parent.width
                height: width
                radius: width / 2
                readonly property real glow: Math.max(0, Math.min(1, Haystack.glowAlpha))
                color: Qt.rgba(1, 0.95, 0.7, glow * 0.18)
                border.color: Qt.rgba(1, 1, 1, glow * 0.8)
                border.width: parent.width * 0.03
            }
            HaystackArt {
                objectName: "haystackFGIMG"
                anchors.centerIn: parent
                width: parent.width * 0.9
                height: parent.height * 0.75
                tint: Haystack.frontTint
            }
        }
        // The item found, in its level's glow.
        Item {
            objectName: "itemFGIMG"
            visible: Haystack.itemShown
            anchors.centerIn: parent
            width: parent.width * 0.6
            height: width
            opacity: Haystack.textAlpha
            Rectangle {
                objectName: "itemBGUIShadow"
                anchors.centerIn: parent
                width: parent.width * 1.3
                height: width
                radius: width / 2
                color: Qt.rgba(Haystack.itemGlowColor.r, Haystack.itemGlowColor.g, Haystack.itemGlowColor.b, 0.35)
                border.color: Haystack.itemGlowColor
                border.width: 6
            }
            ItemIcon {
                objectName: "itemIcon"
                anchors.fill: parent
                icon: Haystack.itemIcon
                showBadge: false
            }
        }
    }
    Text {
        objectName: "itemTitle"
        anchors { horizontalCenter: parent.horizontalCenter; top: stage.bottom; topMargin: root.height * 0.05 }
        width: root.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: Haystack.itemTitle
        color: Qt.rgba(0.447, 0.651, 0.2823, Haystack.textAlpha)
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    Text {
        visible: Haystack.state === 2
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 24 }
        text: "Tap to continue"
        color: Theme.cream
        opacity: 0.7
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
}
