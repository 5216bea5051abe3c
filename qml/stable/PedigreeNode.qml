import QtQuick
import Quellmare

// One horse of the pedigree tree: rating and name with the gender symbol; blank when unknown.
Rectangle {
    id: node
    required property var modelData
    width: 190
    height: 56
    radius: 10
    color: modelData.hasHorse ? Theme.cream : "#33000000"
    border.color: modelData.hasHorse ? Theme.goldDark : "transparent"
    border.width: 2
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: symbol.left
        anchors.verticalCenter: parent.verticalCenter
        text: RichText.html(node.modelData.name, Theme.fontSmall)
        textFormat: Text.RichText
        elide: Text.ElideRight
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
    Text {
        id: symbol
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: node.modelData.symbolShown
        text: node.modelData.female ? "\u2640" : "\u2642"
        color: node.modelData.symbolColor
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        enabled: node.modelData.hasHorse
        onClicked: RunnerDetail.PedigreeClick(node.modelData.index)
    }
}
