import QtQuick
import Quellmare

// The saddle designer: the saddle's icon in the colours being chosen, three swatches, then on to the shop.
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
        height: Math.min(root.height - 30, 470)
        title: "Design Your Saddle"
        subtitle: SaddleDesigner.itemName
        onCloseClicked: SaddleDesigner.Close()

        // The saddle as the shop shows it, in the colours being chosen.
        Rectangle {
            id: preview
            objectName: "saddlePreview"
            width: Math.round(parent.width * 0.42)
            height: parent.height
            radius: Theme.radius
            color: Theme.cream
            border.color: Theme.leather
            border.width: Theme.border
            ItemIcon {
                objectName: "saddleIcon"
                anchors.centerIn: parent
                width: Math.min(210, Math.min(parent.width, parent.height) - 40)
                height: width
                fontMax: height * 0.36
                icon: SaddleDesigner.icon as ItemIconModel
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
            Item { width: 1; height: 12 }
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
