import QtQuick
import Quellmare

// The saddle designer: the saddle on a horse and as its shop icon, three colour swatches, then on to the shop.
Item {
    id: root
    objectName: "saddleDesignerView"
    anchors.fill: parent
    visible: SaddleDesigner.visible
    Component.onCompleted: SaddleDesigner.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 900)
        height: Math.min(root.height - 30, 540)
        title: "Design Your Saddle"
        subtitle: SaddleDesigner.itemName
        onCloseClicked: SaddleDesigner.Close()

        Rectangle {
            id: preview
            width: Math.round(parent.width * 0.44)
            height: parent.height
            radius: Theme.radius
            color: Theme.grass
            border.color: Theme.grassDark
            border.width: Theme.border
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.border }
                height: parent.height * 0.45
                radius: Theme.radius - 2
                color: Theme.sky
            }
            HorseStanding {
                objectName: "saddlePreviewHorse"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height * 0.2
                width: parent.width * 0.86
                height: width * 0.72
                col1: "#8b5a2b"
                col2: "#2b1d12"
                col3: SaddleDesigner.col3
                col4: SaddleDesigner.col4
                col5: SaddleDesigner.col5
                number: 4
            }
            Rectangle {
                id: iconFrame
                objectName: "saddleIconFrame"
                visible: SaddleDesigner.icon !== null
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                width: 110
                height: 110
                radius: Theme.radius - 4
                color: Theme.cream
                border.color: Theme.leather
                border.width: 2
            }
        }

        Column {
            anchors.left: preview.right
            anchors.leftMargin: Theme.pad
            anchors.right: parent.right
            spacing: 14
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Tap a colour to choose it, or press Random for a surprise."
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                ColorInputView { input: SaddleDesigner.saddleColor }
                ColorInputView { input: SaddleDesigner.saddleAltColor }
                ColorInputView { input: SaddleDesigner.numberColor }
            }
            GameButton {
                objectName: "saddleRandom"
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: 260
                text: "Random Colours"
                face: Theme.cream
                edge: Theme.inkSoft
                onClicked: SaddleDesigner.ClickRandom()
            }
            Item { width: 1; height: 30 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14
                GameButton {
                    objectName: "saddleCancel"
                    implicitWidth: 160
                    text: "Cancel"
                    face: Theme.leather
                    edge: Theme.leatherDark
                    textColor: Theme.cream
                    onClicked: SaddleDesigner.Close()
                }
                GameButton {
                    objectName: "saddleOK"
                    implicitWidth: 200
                    text: "Buy Saddle"
                    face: Theme.grass
                    edge: Theme.grassDark
                    textColor: Theme.cream
                    onClicked: SaddleDesigner.ClickOK()
                }
            }
        }
    }
}
