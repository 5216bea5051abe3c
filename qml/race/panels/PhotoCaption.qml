import QtQuick
import Quellmare

// Who was just photographed at the line, with a leader line to that horse: the card above the
// horse when there is room, else below the field, and never past the screen's edges; the arrow ends
// at the horse (at the edge of the screen when the horse is out of sight).
Item {
    id: caption
    objectName: "photoCaption"
    property string text: ""
    property rect target: Qt.rect(0, 0, 0, 0)
    readonly property bool pointing: target.width > 0 && target.height > 0
    readonly property real margin: Theme.pad
    readonly property real gap: 36
    readonly property real midX: target.x + target.width / 2
    readonly property bool above: target.y - gap - card.height >= margin
    // The arrow's end: the top of the horse, or its hooves when the card is below.
    readonly property point tip: Qt.point(Math.max(margin, Math.min(width - margin, midX)),
                                          Math.max(margin, Math.min(height - margin,
                                                   above ? target.y : target.y + target.height)))
    visible: text !== ""

    Rectangle {
        id: leader
        objectName: "photoLeader"
        visible: caption.pointing
        readonly property real x1: card.x + card.width / 2
        readonly property real y1: caption.above ? card.y + card.height : card.y
        readonly property real dx: caption.tip.x - x1
        readonly property real dy: caption.tip.y - y1
        x: x1
        y: y1 - height / 2
        width: Math.max(0, Math.sqrt(dx * dx + dy * dy) - 10)
        height: 4
        color: Theme.gold
        transformOrigin: Item.Left
        rotation: Math.atan2(dy, dx) * 180 / Math.PI
    }
    Text {
        id: arrow
        visible: caption.pointing
        x: caption.tip.x - width / 2
        y: caption.tip.y - height / 2 + (caption.above ? -8 : 8)
        text: "\u25bc"
        rotation: caption.above ? 0 : 180
        color: Theme.gold
        style: Text.Outline
        styleColor: Theme.ink
        font.pixelSize: 26
    }
    Rectangle {
        id: card
        objectName: "photoCaptionCard"
        readonly property real wantX: caption.pointing ? caption.midX - width / 2 : (caption.width - width) / 2
        readonly property real wantY: !caption.pointing ? caption.height * 0.88 - height
                                    : caption.above ? caption.target.y - caption.gap - height
                                                    : Math.max(caption.target.y + caption.target.height + caption.gap,
                                                               caption.height * 0.68)
        x: Math.max(caption.margin, Math.min(caption.width - width - caption.margin, wantX))
        y: Math.max(caption.margin, Math.min(caption.height - height - caption.margin, wantY))
        width: photoText.implicitWidth + Theme.pad * 3
        height: photoText.implicitHeight + Theme.pad
        radius: Theme.radius
        color: Theme.shade
        border.color: Theme.gold
        border.width: Theme.border
        Text {
            id: photoText
            anchors.centerIn: parent
            text: caption.text
            color: Theme.gold
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
            style: Text.Outline
            styleColor: Theme.ink
        }
    }
}
