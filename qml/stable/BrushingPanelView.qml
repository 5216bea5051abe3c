import QtQuick
import Quellmare

// The brushing game: stroke the horse with the brush, fill the happiness bar to 1000.
Item {
    id: root
    objectName: "brushingPanelView"
    anchors.fill: parent
    visible: BrushingPanel.visible
    Component.onCompleted: BrushingPanel.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 900)
        height: Math.min(root.height - 40, 660)
        radius: Theme.radius + 6
        color: Theme.parchment
        border.color: Theme.leatherDark
        border.width: Theme.border + 1
        clip: true

        Text {
            id: name
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 14 }
            text: BrushingPanel.horseName
            color: Theme.leatherDark
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        Rectangle {
            objectName: "closeButton"
            anchors { right: parent.right; top: parent.top; margins: 10 }
            width: 44; height: 44; radius: 22
            color: Theme.danger
            border.color: Theme.leatherDark
            border.width: 2
            Text { anchors.centerIn: parent; text: "\u2715"; color: Theme.cream; font.pixelSize: Theme.fontNormal; font.bold: true }
            PressArea { anchors.fill: parent; onClicked: BrushingPanel.Close() }
        }

        // The happiness bar.
        Rectangle {
            id: bar
            objectName: "happySlider"
            anchors { left: parent.left; right: parent.right; top: name.bottom; margins: 24; topMargin: 10 }
            height: 30
            radius: 15
            color: Theme.cream
            border.color: Theme.leather
            border.width: 2
            Rectangle {
                x: 3; y: 3
                height: parent.height - 6
                width: Math.max(height, (parent.width - 6) * Math.min(1, BrushingPanel.slider / 1000))
                visible: BrushingPanel.slider > 0
                radius: height / 2
                color: "#e86f9a"
            }
            Text {
                anchors.centerIn: parent
                text: "\u2665 Happiness"
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
        }

        // The horse and the brushing surface.
        Item {
            id: stage
            anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: instructions.top; margins: 24 }
            Item {
                id: horseRect
                objectName: "horseRect"
                width: Math.min(stage.width, stage.height * 1.33)
                height: width * 0.75
                x: (stage.width - width) / 2 + BrushingPanel.horseX * card.width
                anchors.verticalCenter: parent.verticalCenter
                onWidthChanged: BrushingPanel.SetHorseRect(width, height)
                Component.onCompleted: BrushingPanel.SetHorseRect(width, height)
                HorseStanding {
                    id: horse
                    anchors.fill: parent
                    runnerId: BrushingPanel.runnerId
                    Connections {
                        target: BrushingPanel
                        function onEyesChanged() {
                            if (BrushingPanel.eyesOpen)
                                horse.OpenEyes()
                            else
                                horse.CloseEyes()
                        }
                    }
                }
                MouseArea {
                    objectName: "brushSurface"
                    anchors.fill: parent
                    cursorShape: Qt.OpenHandCursor
                    onPressed: mouse => BrushingPanel.handler.OnBeginDrag(mouse.x, mouse.y)
                    onPositionChanged: mouse => BrushingPanel.handler.OnDrag(mouse.x, mouse.y)
                    onReleased: mouse => BrushingPanel.handler.OnEndDrag(mouse.x, mouse.y)
                }
                // The brush follows the pointer during a stroke.
                Rectangle {
                    objectName: "brush"
                    visible: BrushingPanel.handler.brushShown
                    x: BrushingPanel.handler.brushX - width / 2
                    y: BrushingPanel.handler.brushY - height / 2
                    width: 70; height: 34; radius: 10
                    rotation: -20
                    color: ["#8a4f2a", "#3f6fb0", "#b0457a", "#d4a017"][BrushingPanel.brushType]
                    border.color: Theme.leatherDark
                    border.width: 2
                    Row {
                        anchors { horizontalCenter: parent.horizontalCenter; top: parent.bottom; topMargin: -4 }
                        spacing: 4
                        Repeater { model: 8; Rectangle { width: 4; height: 12; color: "#f3e2bd" } }
                    }
                }
            }
            Text {
                objectName: "title"
                anchors.centerIn: parent
                scale: BrushingPanel.titleScale
                visible: scale > 0.01
                text: BrushingPanel.title
                color: Theme.gold
                style: Text.Outline
                styleColor: Theme.leatherDark
                font.family: Theme.fontFamily
                font.pixelSize: 56
                font.bold: true
            }
            Text {
                objectName: "feedbackText"
                anchors { horizontalCenter: parent.horizontalCenter; horizontalCenterOffset: BrushingPanel.feedbackX; top: parent.top }
                text: BrushingPanel.feedbackText
                color: Theme.danger
                style: Text.Outline
                styleColor: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            Text {
                objectName: "hearts"
                visible: BrushingPanel.heartsShown
                anchors { horizontalCenter: parent.horizontalCenter; top: parent.top }
                text: "\u2665 \u2665 \u2665"
                color: "#e86f9a"
                style: Text.Outline
                styleColor: Theme.cream
                font.pixelSize: 48
            }
        }
        Text {
            id: instructions
            objectName: "instructions"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
            height: 60
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: BrushingPanel.earningsShown ? BrushingPanel.earnings
                                              : (BrushingPanel.instructionsShown ? "Drag the brush along the horse: steady strokes, all over its coat." : "")
            scale: BrushingPanel.earningsShown ? BrushingPanel.earningsScale : 1
            color: BrushingPanel.earningsShown ? Theme.grassDark : Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: BrushingPanel.earningsShown ? Theme.fontLarge : Theme.fontNormal
            font.bold: BrushingPanel.earningsShown
        }
    }
    // After the win: a tap anywhere closes.
    MouseArea {
        objectName: "closeOverlay"
        anchors.fill: parent
        visible: BrushingPanel.closeOverlayShown
        onClicked: BrushingPanel.Close()
    }
}
