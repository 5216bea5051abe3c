import QtQuick
import Quellmare

// The stable painter: a side card over the stables, so the stalls on the left show the paint
// as it is chosen.
Item {
    id: root
    objectName: "stablePainterView"
    anchors.fill: parent
    visible: StablePainter.visible
    Component.onCompleted: StablePainter.view = root

    PanelCard {
        id: card
        objectName: "painterCard"
        // Below the stables' own buttons, beside the stalls it paints.
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: Math.min(92, Math.max(10, root.height - height - 10))
        width: 420
        height: Math.min(root.height - 20, content.height + 120)
        title: "Paint Stables"
        subtitle: "Try it out on your stalls"
        onCloseClicked: StablePainter.Close()

        Column {
            id: content
            width: parent.width
            spacing: 10
            ChoiceBox {
                objectName: "patternChoice"
                width: parent.width
                caption: "Pattern"
                entries: StablePainter.patterns
                currentIndex: StablePainter.pattern
                placeholder: "Choose a pattern"
                onActivated: index => StablePainter.SelectPattern(index)
            }
            Grid {
                anchors.horizontalCenter: parent.horizontalCenter
                columns: 2
                columnSpacing: 20
                rowSpacing: 4
                ColorInputView { input: StablePainter.col1 }
                ColorInputView { input: StablePainter.col2 }
                ColorInputView { input: StablePainter.col3; opacity: StablePainter.pattern >= 1 ? 1 : 0.45 }
                ColorInputView { input: StablePainter.col4; opacity: StablePainter.pattern >= 1 ? 1 : 0.45 }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14
                GameButton {
                    objectName: "painterCancel"
                    implicitWidth: 150
                    text: "Cancel"
                    face: Theme.leather
                    edge: Theme.leatherDark
                    textColor: Theme.cream
                    onClicked: StablePainter.Close()
                }
                GameButton {
                    objectName: "painterOK"
                    implicitWidth: 170
                    text: "Paint"
                    face: Theme.grass
                    edge: Theme.grassDark
                    textColor: Theme.cream
                    onClicked: StablePainter.ClickOK()
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                IconGlyph { name: "tokens"; width: 24; height: 24 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Keeping the new paint costs 1 token"
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
            }
        }
    }
}
