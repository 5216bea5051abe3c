import QtQuick
import Quellmare

// An award medal on its ribbon in the award's colour, the kind's emblem in the middle, and a
// band of light at `shine` (0 to 1 across the medal; outside that range it is off the medal).
Canvas {
    id: medal
    property int sprite: 0
    property color tone: "#CF9A3A"
    property real shine: -1
    property bool dim: false
    implicitWidth: 200
    implicitHeight: 240
    onShineChanged: requestPaint()
    onToneChanged: requestPaint()
    onDimChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    readonly property var emblems: ["\u2665", "\u273f", "\u2691", "\u272a", "\u2605", "\u265b", "\u265a"]

    onPaint: {
        const c = getContext("2d");
        c.reset();
        const w = width, h = height;
        const r = Math.min(w, h * 0.8) * 0.42;
        const cx = w / 2, cy = h - r - 4;
        // The ribbon.
        c.fillStyle = medal.dim ? "#9a8f7c" : "#b8322a";
        c.beginPath();
        c.moveTo(cx - r * 0.75, 0);
        c.lineTo(cx - r * 0.1, 0);
        c.lineTo(cx + r * 0.35, cy - r * 0.6);
        c.lineTo(cx - r * 0.2, cy - r * 0.5);
        c.closePath();
        c.fill();
        c.fillStyle = medal.dim ? "#aaa08e" : "#2c4a6e";
        c.beginPath();
        c.moveTo(cx + r * 0.75, 0);
        c.lineTo(cx + r * 0.1, 0);
        c.lineTo(cx - r * 0.35, cy - r * 0.6);
        c.lineTo(cx + r * 0.2, cy - r * 0.5);
        c.closePath();
        c.fill();
        // The disc with a raised rim.
        const base = medal.dim ? Qt.rgba(0.62, 0.6, 0.56, 1) : medal.tone;
        c.beginPath();
        c.arc(cx, cy, r, 0, 2 * Math.PI);
        c.fillStyle = Qt.darker(base, 1.35);
        c.fill();
        c.beginPath();
        c.arc(cx, cy, r * 0.86, 0, 2 * Math.PI);
        const g = c.createRadialGradient(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
        g.addColorStop(0, Qt.lighter(base, 1.25));
        g.addColorStop(1, base);
        c.fillStyle = g;
        c.fill();
        // The moving shine, kept inside the disc.
        if (medal.shine > -0.3 && medal.shine < 1.3 && !medal.dim) {
            c.save();
            c.beginPath();
            c.arc(cx, cy, r, 0, 2 * Math.PI);
            c.clip();
            const x = cx - r * 1.4 + medal.shine * r * 2.8;
            c.fillStyle = "rgba(255,255,255,0.55)";
            c.beginPath();
            c.moveTo(x - r * 0.12, cy - r * 1.2);
            c.lineTo(x + r * 0.16, cy - r * 1.2);
            c.lineTo(x - r * 0.36, cy + r * 1.2);
            c.lineTo(x - r * 0.64, cy + r * 1.2);
            c.closePath();
            c.fill();
            c.restore();
        }
        // The emblem.
        c.fillStyle = Qt.darker(base, 1.8);
        c.font = "bold " + Math.round(r * 0.95) + "px '" + Theme.fontFamily + "'";
        c.textAlign = "center";
        c.textBaseline = "middle";
        c.fillText(medal.emblems[Math.max(0, Math.min(medal.emblems.length - 1, medal.sprite))], cx, cy + r * 0.04);
    }
}
