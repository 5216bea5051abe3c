pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Controls
import Quellmare

// A drop-down in the game's leather and parchment: a caption above the chosen entry.
Column {
    id: root
    property string caption
    property var entries: []
    property int currentIndex: 0
    // Shown while nothing is chosen (index -1).
    property string placeholder
    signal activated(int index)

    spacing: 4
    Text {
        text: root.caption
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }
    Controls.ComboBox {
        id: box
        objectName: "choiceBox"
        width: root.width
        height: 46
        model: root.entries
        currentIndex: root.currentIndex
        onActivated: index => root.activated(index)
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
        background: Rectangle {
            radius: Theme.radius - 4
            color: box.pressed ? Theme.highlight : Theme.cream
            border.color: Theme.leather
            border.width: 2
        }
        contentItem: Text {
            leftPadding: 12
            rightPadding: 40
            verticalAlignment: Text.AlignVCenter
            text: box.currentIndex < 0 ? root.placeholder : box.displayText
            elide: Text.ElideRight
            color: Theme.ink
            font: box.font
        }
        delegate: Controls.ItemDelegate {
            id: entry
            required property int index
            required property var modelData
            width: box.width
            height: 40
            highlighted: box.highlightedIndex === index
            contentItem: Text {
                leftPadding: 4
                verticalAlignment: Text.AlignVCenter
                text: entry.modelData
                elide: Text.ElideRight
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal - 2
                font.bold: box.currentIndex === entry.index
            }
            background: Rectangle {
                color: entry.highlighted || entry.pressed ? Theme.highlight : "transparent"
            }
        }
        popup: Controls.Popup {
            y: box.height + 2
            width: box.width
            height: Math.min(contentItem.implicitHeight + 8, 330)
            padding: 4
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
                Controls.ScrollIndicator.vertical: Controls.ScrollIndicator {}
            }
            background: Rectangle {
                radius: Theme.radius - 4
                color: Theme.cream
                border.color: Theme.leather
                border.width: 2
            }
        }
        indicator: Text {
            x: box.width - width - 14
            anchors.verticalCenter: parent.verticalCenter
            text: "\u25BC"
            color: Theme.leather
            font.pixelSize: Theme.fontSmall
        }
    }
}
