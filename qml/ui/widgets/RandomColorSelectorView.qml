import QtQuick
import QtQuick.Controls.Basic
import Quellmare

// The shared colour picker: random colours to tap, a hex code to type, the sample and OK.
Item {
    id: root
    objectName: "randomColorSelectorView"
    anchors.fill: parent
    visible: RandomColorSelector.visible

    Component.onCompleted: RandomColorSelector.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea {
            anchors.fill: parent
            onClicked: RandomColorSelector.Close()
        }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: grid.width + 2 * Theme.pad + 270
        height: 460
        title: RandomColorSelector.title
        subtitle: "Tap a colour or type its hex code"
        onCloseClicked: RandomColorSelector.Close()

        Item {
            id: grid
            objectName: "colorGrid"
            width: 420
            height: 315
            anchors.verticalCenter: parent.verticalCenter
            Component.onCompleted: RandomColorSelector.SetGridSize(width, height)
            Grid {
                columns: Math.floor(grid.width / 105)
                spacing: 0
                Repeater {
                    model: RandomColorSelector.colors
                    delegate: Item {
                        id: cell
                        required property color modelData
                        width: 105
                        height: 105
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 6
                            radius: Theme.radius - 4
                            color: cell.modelData
                            border.color: cellArea.containsMouse ? Theme.gold : Theme.cream
                            border.width: cellArea.containsMouse ? 5 : 2
                        }
                        PressArea {
                            id: cellArea
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: RandomColorSelector.ColorSelected(cell.modelData)
                        }
                    }
                }
            }
        }

        Column {
            anchors.left: grid.right
            anchors.leftMargin: 2 * Theme.pad
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.pad

            Rectangle {
                objectName: "sampleCol"
                width: parent.width
                height: 110
                radius: Theme.radius
                color: RandomColorSelector.sampleShown ? RandomColorSelector.sampleColor : "transparent"
                border.color: Theme.leatherDark
                border.width: Theme.border
                Text {
                    anchors.centerIn: parent
                    visible: !RandomColorSelector.sampleShown
                    text: "?"
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontTitle
                }
            }
            Row {
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "#"
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
                TextField {
                    id: hex
                    objectName: "hexCode"
                    width: 180
                    height: 48
                    text: RandomColorSelector.hexCode
                    maximumLength: 6
                    color: Theme.ink
                    selectByMouse: true
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    leftPadding: 12
                    inputMethodHints: Qt.ImhNoPredictiveText
                    background: Rectangle {
                        radius: 10
                        color: Theme.cream
                        border.width: 2
                        border.color: hex.activeFocus ? Theme.gold : "#d8c49a"
                    }
                    onTextEdited: RandomColorSelector.hexCode = text
                }
            }
            GameButton {
                objectName: "okButton"
                width: parent.width
                visible: RandomColorSelector.okShown
                text: "OK"
                face: Theme.grass
                edge: Theme.grassDark
                textColor: Theme.cream
                onClicked: RandomColorSelector.ClickOK()
            }
        }
    }
}
