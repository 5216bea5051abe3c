import QtQuick
import Quellmare

// Which trainer works with the horse today: strength or endurance.
Item {
    id: root
    objectName: "trainerSelectionView"
    anchors.fill: parent
    visible: TrainerSelection.visible

    Component.onCompleted: TrainerSelection.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea {
            anchors.fill: parent
            onClicked: TrainerSelection.Close()
        }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: 700
        height: 400
        radius: Theme.radius + 6
        color: Theme.parchment
        border.color: Theme.leatherDark
        border.width: Theme.border + 1
        MouseArea {
            anchors.fill: parent
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.pad
            text: "Choose a trainer"
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle - 6
            font.bold: true
        }
        MapCornerButton {
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 10
            scale: 0.75
            face: Theme.danger
            glyph: "\u2715"
            onClicked: TrainerSelection.Close()
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 90
            spacing: 2 * Theme.pad
            Repeater {
                model: [["Strength", "Builds power for the sprint", Theme.grass],
                        ["Endurance", "Builds stamina for the long races", Theme.sky]]
                delegate: Rectangle {
                    id: trainer
                    required property var modelData
                    required property int index
                    objectName: "trainer" + modelData[0]
                    width: 300
                    height: 270
                    radius: Theme.radius
                    color: Theme.cream
                    border.color: area.containsMouse ? Theme.gold : Theme.goldDark
                    border.width: area.containsMouse ? 5 : 3
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 18
                        width: 120
                        height: 120
                        radius: 60
                        color: trainer.modelData[2]
                        Image {
                            anchors.centerIn: parent
                            width: 88
                            height: 88
                            source: "image://art/icon/trainerHat"
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 152
                        text: trainer.modelData[0]
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 196
                        width: parent.width - 2 * Theme.pad
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: trainer.modelData[1]
                        color: Theme.inkSoft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal - 2
                    }
                    PressArea {
                        id: area
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: trainer.index === 0 ? TrainerSelection.SelectStrength() : TrainerSelection.SelectEndurance()
                    }
                }
            }
        }
    }
}
