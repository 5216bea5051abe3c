import QtQuick

// A golden haystack drawn in straw strokes; `brightness` darkens it (0..1), `tint` warms it
// towards glowing gold (0..1).
Canvas {
    id: art
    property real brightness: 1
    property real tint: 0
    implicitWidth: 160
    implicitHeight: 130
    onBrightnessChanged: requestPaint()
    onTintChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function shade(r, g, b) {
        const k = art.brightness;
        const t = art.tint;
        const mix = (v, to) => Math.round(Math.min(255, (v + (to - v) * t) * k));
        return "rgb(" + mix(r, 255) + "," + mix(g, 222) + "," + mix(b, 90) + ")";
    }
    onPaint: {
        const c = getContext("2d");
        c.reset();
        const w = width, h = height;
        // The dome.
        c.beginPath();
        c.moveTo(w * 0.04, h * 0.96);
        c.bezierCurveTo(w * 0.02, h * 0.35, w * 0.3, h * 0.04, w * 0.5, h * 0.04);
        c.bezierCurveTo(w * 0.7, h * 0.04, w * 0.98, h * 0.35, w * 0.96, h * 0.96);
        c.closePath();
        const g = c.createLinearGradient(0, 0, 0, h);
        g.addColorStop(0, shade(246, 210, 96));
        g.addColorStop(1, shade(196, 138, 40));
        c.fillStyle = g;
        c.fill();
        c.lineWidth = Math.max(2, w / 60);
        c.strokeStyle = shade(120, 76, 20);
        c.stroke();
        // Straws.
        c.lineWidth = Math.max(1, w / 110);
        c.strokeStyle = shade(150, 100, 30);
        for (let i = 0; i < 14; ++i) {
            const x = w * (0.14 + 0.72 * i / 13);
            const top = h * (0.2 + 0.5 * Math.abs(i - 6.5) / 13);
            c.beginPath();
            c.moveTo(x, top);
            c.quadraticCurveTo(x + (i % 2 ? 6 : -6), h * 0.6, x + (i % 3 - 1) * 5, h * 0.92);
            c.stroke();
        }
        // A band of rope.
        c.lineWidth = Math.max(2, w / 40);
        c.strokeStyle = shade(140, 60, 30);
        c.beginPath();
        c.moveTo(w * 0.07, h * 0.62);
        c.quadraticCurveTo(w * 0.5, h * 0.7, w * 0.93, h * 0.62);
        c.stroke();
    }
}
