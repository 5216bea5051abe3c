import QtQuick
import Quellmare

// One race of the player's: number, track and horse on the left; the countdown (to come) or the
// result with its replay and results buttons (run) on the right.
Rectangle {
    id: line
    required property var modelData
    readonly property MyRaceRow item: modelData
    // Narrow lists put the buttons under the text.
    readonly property bool narrow: width < 620

    width: parent ? parent.width : 0
    height: narrow ? texts.height + (item.finished ? side.height + 8 : 0) + 16
                   : Math.max(texts.height, side.height) + 16
    radius: Theme.radius - 4
    color: item.finished ? (item.won ? Theme.highlight : Theme.cream) : (item.here ? Theme.parchment : "#e6dccb")
    border.color: item.won ? Theme.goldDark : Theme.leather
    border.width: 2

    Column {
        id: texts
        x: 12
        y: 8
        width: line.narrow ? line.width - 24 : line.width - 24 - side.width - 12
        spacing: 2
        Text {
            width: parent.width
            text: line.item.title
            elide: Text.ElideRight
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Text {
            width: parent.width
            text: "\u2605 " + line.item.horses
            elide: Text.ElideRight
            color: Theme.leatherDark
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall + 1
            font.bold: true
        }
        Text {
            width: parent.width
            text: line.item.where + " \u00b7 " + line.item.details
            wrapMode: Text.WordWrap
            color: line.item.here || line.item.finished ? Theme.inkSoft : Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        Text {
            visible: line.narrow
            width: parent.width
            text: line.item.finished ? line.item.result + "  \u00b7  " + line.item.when : line.item.when
            wrapMode: Text.WordWrap
            color: line.item.finished ? Theme.ink : Theme.grassDark
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    // The countdown, or the result with its buttons: beside the text, or under it when narrow.
    Column {
        id: side
        x: line.narrow ? 12 : line.width - width - 12
        y: line.narrow ? texts.y + texts.height + 8 : (line.height - height) / 2
        width: line.narrow ? line.width - 24 : 300
        spacing: 4
        Text {
            objectName: "raceWhen"
            visible: !line.narrow
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: line.item.finished ? line.item.result : line.item.when
            wrapMode: Text.WordWrap
            color: line.item.finished ? Theme.ink : Theme.grassDark
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Text {
            visible: line.item.finished && !line.narrow
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: line.item.when
            color: Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        Row {
            visible: line.item.finished
            anchors.right: parent.right
            spacing: 8
            GameButton {
                objectName: "replayButton"
                width: 140
                text: "Replay"
                face: Theme.ok
                edge: Theme.grassDark
                textColor: Theme.cream
                onClicked: MyRacesPanel.Replay(line.item.index)
            }
            GameButton {
                objectName: "resultsButton"
                width: 140
                text: "Results"
                onClicked: MyRacesPanel.ShowResults(line.item.index)
            }
        }
    }
}
