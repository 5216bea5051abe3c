import QtQuick
import Quellmare

// The science lab: the scientist's welcome on the left, the eleven treatments on the right.
Item {
    id: root
    objectName: "scienceLabView"
    anchors.fill: parent
    visible: ScienceLabPanel.visible

    Component.onCompleted: ScienceLabPanel.view = root

    StoreCard {
        id: card
        title: "Science Lab"
        namePrefix: "lab"
        cashDisplay: ScienceLabPanel.cashDisplay
        onCloseClicked: ScienceLabPanel.Close()

        SpeechBubble {
            objectName: "labSpeech"
            width: 330
            glyph: "\u2697"
            text: ScienceLabPanel.speech
        }
        ListView {
            id: list
            objectName: "labList"
            x: 350
            width: card.bodyWidth - x
            height: card.bodyHeight
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: ScienceLabPanel.rows
            delegate: StoreRow {
                id: labRow
                required property var modelData
                required property int index
                objectName: "labRow" + index
                width: ListView.view.width - 8
                iconColor: modelData.iconBG
                markup: modelData.descriptionText
                buttonText: modelData.callToActionText
                onClicked: modelData.ClickButton()
                Text {
                    anchors.centerIn: parent
                    text: labRow.modelData.iconGlyph
                    color: Theme.cream
                    style: Text.Outline
                    styleColor: Theme.leatherDark
                    font.family: Theme.fontFamily
                    font.pixelSize: 46
                }
            }
        }
    }
}
