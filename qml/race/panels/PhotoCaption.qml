import QtQuick
import Quellmare

// Who was just photographed at the line, with a leader line to that horse. The card keeps
// clear of the screen's edges; the line ends in a ring on the horse (at the edge when the
// horse is out of sight).
Item {
    id: caption
    objectName: "photoCaption"
    property string text: ""
    property point target: Qt.point(0, 0)
    readonly property bool pointing: target.x !== 0 || target.y !== 0
    readonly property real margin: Theme.pad
    readonly property point tip: Qt.point(Math.max(margin, Math.min(width - margin, target.x)),
                                          Math.max(margin, Math.min(height - margin, target.y)))
    readonly property real gap: Math.max(60, height * 0.1)
    visible: text !== ""

    Rectangle {
        id: leader
        visible: caption.pointing
        readonly property real x1: card.x + card.width / 2
        readonly property real y1: card.y + card.height / 2 < caption.tip.y ? card.y + card.height : card.y
        readonly property real dx: caption.tip.x - x1
        readonly property real dy: caption.tip.y - y1
        x: x1
        y: y1 - height / 2
        width: Math.max(0, Math.sqrt(dx * dx + dy * dy) - ring.width / 2)
        height: 4
        color: Theme.gold
        border.color: Theme.ink
        border.width: 1
        transformOrigin: Item.Left
        rotation: Math.atan2(dy, dx) * 180 / Math.PI
    }
    Rectangle {
        id: ring
        visible: caption.pointing
        x: caption.tip.x - width / 2
        y: caption.tip.y - height / 2
        width: 22
        height: 22
        radius: 11
        color: "transparent"
        border.color: Theme.gold
        border.width: 4
    }
    Rectangle {
        id: card
        objectName: "photoCaptionCard"
        // Above the horse when there is room, else below it; level with it across the screen.
        readonly property real wantX: caption.pointing ? caption.tip.x - width / 2 : (caption.width - width) / 2
        readonly property real wantY: !caption.pointing ? caption.height * 0.88 - height
                                    : caption.tip.y - caption.gap - height >= caption.margin
                                      ? caption.tip.y - caption.gap - height : caption.tip.y + caption.gap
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
