import QtQuick
import Quellmare

// One horse of a market search: the standing horse, name and breeder, its facts and price on
// the colour of its gender, the DNA badge of a tested horse and the row's button.
Rectangle {
    id: row
    required property var modelData
    required property int index

    objectName: "marketRow" + index
    height: 112
    radius: Theme.radius
    color: modelData.bg
    border.color: Qt.darker(modelData.bg, 1.5)
    border.width: 2

    HorseStanding {
        id: picture
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 130
        height: 96
        hasSaddle: false
        col1: row.modelData.coat
        col2: row.modelData.mane
    }
    Text {
        id: title
        anchors { left: picture.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
        width: 300
        text: row.modelData.title
        wrapMode: Text.Wrap
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
        font.bold: true
    }
    Text {
        anchors { left: title.right; leftMargin: 12; right: dna.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: row.modelData.detail
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        lineHeight: 1.05
    }
    Rectangle {
        id: dna
        objectName: "marketDna" + row.index
        visible: row.modelData.dnaShown
        anchors { right: button.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        width: 58
        height: 34
        radius: 8
        color: Theme.night
        border.color: Theme.gold
        border.width: 2
        Text {
            anchors.centerIn: parent
            text: "DNA"
            color: Theme.gold
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            font.bold: true
        }
    }
    ItemButton {
        id: button
        objectName: "marketRowButton" + row.index
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        implicitWidth: 160
        text: row.modelData.buttonText
        face: row.modelData.newHorse ? Theme.ok : Theme.gold
        onClicked: row.modelData.Click()
    }
}
