import QtQuick
import QtQuick.Controls.Basic
import Quellmare

// Names and colours a horse: the standing picture on the left follows every swatch; the name,
// the four swatches and the favourite colours on the right.
Item {
    id: root
    objectName: "horseDesignerView"
    anchors.fill: parent
    visible: HorseDesigner.visible

    Component.onCompleted: HorseDesigner.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 1080)
        height: Math.min(parent.height - 30, 640)
        title: HorseDesigner.renamingShown ? "Rename your horse" : "Name your horse"
        subtitle: HorseDesigner.renamingShown ? "Now called " + HorseDesigner.currentName : "Give your horse a name and its colours"
        onCloseClicked: HorseDesigner.Close()

        // The preview: the horse on a little patch of meadow.
        Rectangle {
            id: stage
            width: 420
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            radius: Theme.radius
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#bfe3f2" }
                GradientStop { position: 0.62; color: "#e8f5fa" }
                GradientStop { position: 0.63; color: Theme.grass }
                GradientStop { position: 1.0; color: Theme.grassDark }
            }
            border.color: Theme.leatherDark
            border.width: 2
            HorseStanding {
                objectName: "designerHorse"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height * 0.18
                width: 360
                height: 270
                col1: HorseDesigner.col1
                col2: HorseDesigner.col2
                col3: HorseDesigner.col3
                col4: HorseDesigner.col4
                col5: HorseDesigner.col5
                saddle: HorseDesigner.saddle
                number: 1 // so the number colour shows
            }
            Rectangle {
                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Theme.pad }
                width: Math.min(parent.width - 2 * Theme.pad, nameShown.implicitWidth + 2 * Theme.pad)
                height: 46
                radius: 23
                color: Theme.cream
                border.color: Theme.leatherDark
                border.width: 2
                Text {
                    id: nameShown
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 2 * Theme.pad)
                    elide: Text.ElideRight
                    text: HorseDesigner.horseName !== "" ? HorseDesigner.horseName : "Your horse"
                    color: HorseDesigner.horseName !== "" ? Theme.ink : Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                }
            }
        }

        Column {
            id: controls
            anchors { left: stage.right; leftMargin: 2 * Theme.pad; right: parent.right; top: parent.top }
            spacing: Theme.pad

            Text {
                text: "Name"
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
            Row {
                spacing: Theme.pad
                width: parent.width
                TextField {
                    id: nameField
                    objectName: "horseName"
                    width: parent.width - randomName.width - Theme.pad
                    height: 52
                    text: HorseDesigner.horseName
                    maximumLength: HorseDesigner.maxNameLength
                    placeholderText: "Type a name"
                    placeholderTextColor: "#9a8468"
                    color: Theme.ink
                    selectByMouse: true
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    leftPadding: 14
                    background: Rectangle {
                        radius: 10
                        color: Theme.cream
                        border.width: 2
                        border.color: nameField.activeFocus ? Theme.gold : "#d8c49a"
                    }
                    onTextEdited: HorseDesigner.horseName = text
                }
                GameButton {
                    id: randomName
                    objectName: "randomNameButton"
                    implicitWidth: 190
                    implicitHeight: 52
                    text: "Random name"
                    face: Theme.sky
                    edge: Theme.night
                    textColor: Theme.cream
                    onClicked: HorseDesigner.ClickRandomName()
                }
            }

            Text {
                text: "Colours (tap a swatch to choose)"
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
            Row {
                spacing: 4
                ColorInputView { input: HorseDesigner.bodyColor }
                ColorInputView { input: HorseDesigner.hairColor }
                ColorInputView { input: HorseDesigner.saddleColor }
                ColorInputView { input: HorseDesigner.numberColor }
            }
            Row {
                spacing: Theme.pad
                GameButton {
                    objectName: "saveColoursButton"
                    implicitHeight: 46
                    text: "Save colours"
                    face: Theme.cream
                    edge: Theme.inkSoft
                    onClicked: HorseDesigner.clickSaveColours()
                }
                GameButton {
                    objectName: "loadFavouriteButton"
                    visible: HorseDesigner.loadFavouriteShown
                    implicitHeight: 46
                    text: "Load saved colours"
                    face: Theme.cream
                    edge: Theme.inkSoft
                    onClicked: HorseDesigner.loadSavedColours()
                }
            }
            Text {
                objectName: "renamingDesc"
                visible: HorseDesigner.renamingShown
                width: parent.width
                wrapMode: Text.WordWrap
                text: HorseDesigner.renamingDesc
                color: Theme.leatherDark
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.italic: true
            }
        }

        GameButton {
            objectName: "okButton"
            anchors { right: parent.right; bottom: parent.bottom }
            implicitWidth: 220
            text: "OK"
            face: Theme.grass
            edge: Theme.grassDark
            textColor: Theme.cream
            onClicked: HorseDesigner.ClickOK()
        }
    }
}
