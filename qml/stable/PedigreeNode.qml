import QtQuick
import Quellmare

// One horse of the pedigree tree: rating and name with the gender symbol; "Unknown" when nobody knows it.
Rectangle {
    id: node
    required property var modelData
    width: 190
    height: 56
    radius: 10
    color: modelData.hasHorse ? Theme.cream : Theme.parchment
    border.color: modelData.hasHorse ? Theme.goldDark : Theme.inkSoft
    border.width: 2
    // An ancestor nobody knows keeps its place in the tree, said as such.
    Text {
        objectName: "unknownAncestor"
        visible: node.modelData.emptyText !== ""
        anchors.centerIn: parent
        text: node.modelData.emptyText
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.italic: true
    }
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: symbol.left
        anchors.verticalCenter: parent.verticalCenter
        visible: node.modelData.emptyText === ""
        text: RichText.html(node.modelData.name, Theme.fontSmall)
        textFormat: Text.RichText
        elide: Text.ElideRight
        // Rich text does not elide: a long name is cut at the symbol instead of running under it.
        clip: true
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
