pragma ComponentBehavior: Bound
import QtQuick
import Quellmare

// The scene's modal message dialog: one per scene, in its top layer. It shows the message that
// GameMessage holds; everything it does goes back through GameMessage.
GameMessageView {
    id: root
    anchors.fill: parent
    content: contentColumn
    slider: sliderTemplate
    visible: GameMessage.showing

    // While a message shows it has the keys: nothing behind it hears Escape or Enter.
    property Item focusBefore: null
    onVisibleChanged: {
        if (visible) {
            focusBefore = Window.activeFocusItem
            forceActiveFocus()
        } else if (focusBefore) {
            focusBefore.forceActiveFocus()
            focusBefore = null
        }
    }
    Keys.onEscapePressed: GameMessage.KeyEscape()
    Keys.onBackPressed: GameMessage.KeyEscape()
    Keys.onReturnPressed: GameMessage.KeyEnter()
    Keys.onEnterPressed: GameMessage.KeyEnter()

    // Sizes are authored in units where the widest card (900 plus padding) fits 1000 across and a
    // long question fits 900 down; a phone held upright is bound by its width.
    readonly property real unit: Math.max(0.4, Math.min(width / 1000, height / 900))
    readonly property real pad: 36 * unit
    readonly property real bodyPixelSize: GameMessage.fontSize * unit

    // The shade takes every pointer event: nothing behind a message can be touched.
    Rectangle {
        anchors.fill: parent
        color: Theme.shade
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: cardArea
        anchors.centerIn: parent
        width: contentColumn.width + 2 * root.pad
        height: contentColumn.height + 2 * root.pad + (header.visible ? header.height / 2 : 0)

        // Drop shadow, leather frame, parchment face with a thin gold inlay.
        Rectangle {
            anchors.fill: card
            anchors.topMargin: 10 * root.unit
            anchors.leftMargin: 6 * root.unit
            anchors.rightMargin: -6 * root.unit
            anchors.bottomMargin: -12 * root.unit
            radius: card.radius
            color: Theme.shade
            opacity: 0.7
        }
        Rectangle {
            id: card
            anchors.fill: parent
            radius: 28 * root.unit
            color: Theme.leather
            border.color: Theme.leatherDark
            border.width: Math.max(2, 4 * root.unit)
            Rectangle {
                anchors.fill: parent
                anchors.margins: 12 * root.unit
                radius: parent.radius - 8 * root.unit
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Theme.cream }
                    GradientStop { position: 1.0; color: Theme.parchment }
                }
                border.color: Theme.goldDark
                border.width: Math.max(1, 2 * root.unit)
            }
        }

        Column {
            id: contentColumn
            objectName: "messageContent"
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.pad + (header.visible ? header.height / 2 : 0)
            width: Math.min(GameMessage.textBoxWidth * root.unit, root.width - 4 * root.pad)
            spacing: 24 * root.unit

            // Body (child 0). Content added by the dialog goes right after it.
            Flickable {
                id: bodyBox
                width: parent.width
                height: Math.max(Math.min(bodyText.implicitHeight, root.height * 0.55), 150 * root.unit)
                contentWidth: width
                contentHeight: Math.max(bodyText.implicitHeight, height)
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds

                RichLabel {
                    id: bodyText
                    objectName: "messageBody"
                    readonly property bool bodyCentered: GameMessage.bodyCentered
                    width: bodyBox.width
                    height: Math.max(implicitHeight, bodyBox.height)
                    rightPadding: 14 * root.unit // room for the scroll mark
                    leftPadding: bodyCentered ? rightPadding : 0
                    horizontalAlignment: bodyCentered ? Text.AlignHCenter : Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    markup: GameMessage.body
                    font.pixelSize: root.bodyPixelSize
                }

                // Where in a long text the reader is.
                Rectangle {
                    visible: bodyBox.interactive
                    parent: bodyBox
                    anchors.right: parent.right
                    y: bodyBox.visibleArea.yPosition * bodyBox.height
                    width: 8 * root.unit
                    height: bodyBox.visibleArea.heightRatio * bodyBox.height
                    radius: width / 2
                    color: Theme.leather
                    opacity: 0.6
                }
            }

            // Buttons (the last child).
            Row {
                id: buttons
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40 * root.unit
                GameButton {
                    objectName: "button1"
                    visible: GameMessage.button1Shown
                    text: GameMessage.button1Text
                    width: Math.max(implicitWidth, 240 * root.unit)
                    onClicked: GameMessage.Button1Click()
                }
                GameButton {
                    objectName: "button2"
                    visible: GameMessage.button2Shown
                    text: GameMessage.button2Text
                    face: Theme.leather
                    edge: Theme.leatherDark
                    textColor: Theme.cream
                    width: Math.max(implicitWidth, 240 * root.unit)
                    onClicked: GameMessage.Button2Click()
                }
            }
        }

        // Header ribbon across the top edge.
        Rectangle {
            id: header
            visible: GameMessage.headerShown
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height / 2
            width: Math.min(Math.max(headerText.implicitWidth + 80 * root.unit, 360 * root.unit), cardArea.width + 40 * root.unit)
            height: 78 * root.unit
            radius: 16 * root.unit
            color: Theme.gold
            border.color: Theme.goldDark
            border.width: Math.max(2, 4 * root.unit)
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 6 * root.unit }
                height: parent.height * 0.38
                radius: parent.radius - 6 * root.unit
                color: Theme.cream
                opacity: 0.3
            }
            Text {
                id: headerText
                objectName: "messageHeader"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 40 * root.unit)
                elide: Text.ElideRight
                text: GameMessage.header
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: 40 * root.unit
                font.bold: true
            }
        }

        BalanceBadge {
            objectName: "messageBalance"
            visible: GameMessage.cashDisplayShown
            display: GameMessage.cashDisplay
            unit: root.unit
            x: 26 * root.unit
            y: parent.height - height / 2
        }

        // Corner close button.
        Rectangle {
            id: closeButton
            objectName: "messageClose"
            visible: GameMessage.closeButtonShown
            width: 70 * root.unit
            height: width
            radius: width / 2
            x: parent.width - width * 0.7
            y: -height * 0.3
            color: closeArea.pressed ? Qt.darker(Theme.danger, 1.2) : Theme.danger
            border.color: Theme.cream
            border.width: Math.max(2, 5 * root.unit)
            Text {
                anchors.centerIn: parent
                text: "\u2715"
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: parent.height * 0.5
                font.bold: true
            }
            PressArea {
                id: closeArea
                anchors.fill: parent
                anchors.margins: -10 * root.unit
                onClicked: GameMessage.ClickClose()
            }
        }
    }

    Component {
        id: sliderTemplate
        MessageSlider {
            unit: root.unit
        }
    }
}
