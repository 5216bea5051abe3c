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
        scheduleRefit()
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

    // The body's size is chosen by its length, then shrunk (to 60 % at most, never below 13 px)
    // until the whole text fits the room the card has on this screen; a text that does not fit
    // even then scrolls inside the card.
    readonly property real nominalPixelSize: GameMessage.fontSize * unit
    readonly property real minimumPixelSize: Math.min(nominalPixelSize, Math.max(13, nominalPixelSize * 0.6))
    property real bodyPixelSize: nominalPixelSize
    // What sticks out of the card above and below: the header ribbon, the balance badge, the shadow.
    readonly property real overhang: Math.max(header.visible ? header.height / 2 : 0,
                                              balance.visible ? balance.height / 2 : 0, 12 * unit)
    readonly property real columnRoom: height - 2 * (16 * unit + overhang) - 2 * pad
                                       - (header.visible ? header.height / 2 : 0)
    // The column's height without the body: added content, the buttons and the gaps between.
    readonly property real othersHeight: {
        let h = 0
        for (let i = 0; i < contentColumn.children.length; ++i) {
            const c = contentColumn.children[i]
            if (c !== bodyBox && c.visible)
                h += c.height + contentColumn.spacing
        }
        return h
    }
    readonly property real bodyRoom: Math.max(40 * unit, columnRoom - othersHeight)

    function fits(size) {
        measure.font.pixelSize = size
        return measure.implicitHeight <= bodyRoom
    }
    function refit() {
        if (!GameMessage.showing)
            return
        let best = minimumPixelSize
        if (fits(nominalPixelSize)) {
            best = nominalPixelSize
        } else if (fits(minimumPixelSize)) {
            let lo = minimumPixelSize, hi = nominalPixelSize
            for (let i = 0; i < 7; ++i) {
                const mid = (lo + hi) / 2
                if (fits(mid))
                    lo = mid
                else
                    hi = mid
            }
            best = lo
        }
        bodyPixelSize = Math.floor(best)
    }
    // At once, and again once every binding of a new message has settled.
    function scheduleRefit() {
        refit()
        refitLater.restart()
    }
    Timer {
        id: refitLater
        interval: 0
        onTriggered: root.refit()
    }
    onNominalPixelSizeChanged: scheduleRefit()
    onBodyRoomChanged: scheduleRefit()
    Connections {
        target: GameMessage
        function onMessageChanged() { root.scheduleRefit() }
    }
    // The body as it would be laid out at a trial size, never shown.
    RichLabel {
        id: measure
        visible: false
        width: bodyText.width
        leftPadding: bodyText.leftPadding
        rightPadding: bodyText.rightPadding
        markup: GameMessage.body
        routeLinks: false
        onMarkupChanged: root.scheduleRefit()
        onWidthChanged: root.scheduleRefit()
    }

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
                height: Math.min(Math.max(bodyText.implicitHeight, 150 * root.unit), root.bodyRoom)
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
                    isDefault: GameMessage.button1Default && GameMessage.button2Shown
                    text: GameMessage.button1Text
                    width: Math.max(implicitWidth, 240 * root.unit)
                    onClicked: GameMessage.Button1Click()
                }
                GameButton {
                    objectName: "button2"
                    visible: GameMessage.button2Shown
                    isDefault: !GameMessage.button1Default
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
                // A long title gets smaller before it is cut short.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 24 * root.unit
                elide: Text.ElideRight
                text: GameMessage.header
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: 40 * root.unit
                font.bold: true
            }
        }

        BalanceBadge {
            id: balance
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
