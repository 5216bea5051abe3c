/*
 * Paints the eleven buildings and grounds of the town map with QPainter, one function per place,
 * in coordinates that start at the place's top-left corner. The functions neither call each other
 * nor share data. Each works back to front, so the order of its statements is the depth order and
 * moving a block changes what covers what. Patterned surfaces follow one path: fill, draw the
 * pattern inside a clip between save() and restore(), then stroke the edge again. Clips and the
 * one translation are undone, but pen and brush stay as last set, so direct drawing has to set
 * both first. The snow flag swaps colours and adds or drops a few details.
 */
#include "world/MapPictureArt.h"

#include <cmath>

#include "platform/Random.h"

namespace qm::mapart {

// The size goes unused, so the barn does not scale: the coordinates are fixed and fit an area
// roughly 250 by 190 units. Changing the place's size on the map would not move or stretch
// anything here.
void drawStables(QPainter &p, QSizeF, bool snow)
{
    const QColor red(0xc9, 0x3f, 0x35), white(0xf7, 0xf1, 0xe4), roofC(0x6e, 0x3b, 0x2a);
    shadowRect(p, QRectF(20, 70, 230, 120));
    // Side wing.
    fillRect(p, QRectF(180, 100, 66, 86), red.darker(108));
    // The wing comes before the barn because the two overlap between x 180 and 190, and the barn
    // front has to cover the wing's left edge.
    roof(p, QPolygonF({QPointF(176, 102), QPointF(250, 102), QPointF(244, 80), QPointF(186, 80)}), roofC,
        snow);
    window(p, QRectF(200, 122, 28, 24));
    // Barn, gable end to the front.
    QPolygonF front({QPointF(30, 186), QPointF(30, 96), QPointF(66, 58), QPointF(110, 38), QPointF(154, 58),
        QPointF(190, 96), QPointF(190, 186)});
    fillPoly(p, front, red);
    // The planks are plain vertical lines from y 40 to 186, taller than the sloping sides of the
    // gable. The clip trims them to its shape, and restore() lifts the clip again before the roof
    // edge, which reaches outside the front.
    p.save();
    QPainterPath clip;
    clip.addPolygon(front);
    p.setClipPath(clip);
    p.setPen(QPen(red.darker(118), 2));
    for (double x = 42; x < 190; x += 12)
        p.drawLine(QPointF(x, 40), QPointF(x, 186));
    p.restore();
    // The planks have painted over the inner half of the front's outline, so it is stroked a
    // second time. The empty brush matters, as a filled polygon would hide the planks.
    p.setPen(outline(red));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(front);
    // Roof edge along the gambrel.
    QPolygonF eave({QPointF(20, 102), QPointF(62, 56), QPointF(110, 30), QPointF(158, 56), QPointF(200, 102),
        QPointF(190, 108), QPointF(154, 68), QPointF(110, 46), QPointF(66, 68), QPointF(30, 108)});
    // The ten points run along the upper edge from left to right and back along the lower edge,
    // which makes a band and not a filled gable. It bypasses roof(), so the snow colour has to be
    // chosen here.
    fillPoly(p, eave, snow ? QColor(0xf6, 0xfa, 0xff) : roofC);
    // Big doors with their white cross frame.
    const QRectF d(70, 118, 80, 68);
    fillRect(p, d, red.darker(130));
    p.setPen(QPen(white, 5, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    // The frame's pen is 5 wide and centred on its path, so the rectangle is pulled in by 2 to
    // keep the white almost wholly within the door. The diagonals start 3 units in, which tucks
    // their square ends under the corners.
    p.drawRect(d.adjusted(2, 2, -2, -2));
    p.drawLine(d.topLeft() + QPointF(3, 3), d.bottomRight() - QPointF(3, 3));
    p.drawLine(d.topRight() + QPointF(-3, 3), d.bottomLeft() + QPointF(3, -3));
    p.drawLine(QPointF(d.center().x(), d.top()), QPointF(d.center().x(), d.bottom()));
    // Hay loft.
    fillRect(p, QRectF(94, 70, 32, 30), QColor(0x4a, 0x2a, 0x18), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    p.drawRect(QRectF(97, 88, 26, 10));
    // A horse head looking out of the side wing's stall.
    fillRect(p, QRectF(232, 148, 14, 38), red.darker(140), 2);
    // Weather vane.
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2.5));
    p.drawLine(QPointF(110, 30), QPointF(110, 6));
    // Coat and mane share one grey, so at 0.45 scale the shared horse drawing serves as a flat
    // silhouette for the vane.
    horse(p, QPointF(104, 12), QColor(0x3a, 0x3a, 0x3a), QColor(0x3a, 0x3a, 0x3a), false, 0.45);
    // Hay bales by the door.
    for (QPointF b : {QPointF(38, 166), QPointF(152, 170)}) {
        fillRect(p, QRectF(b.x(), b.y(), 26, 18), QColor(0xf0, 0xc8, 0x52), 2.5, 4);
        p.setPen(QPen(QColor(0xc0, 0x90, 0x30), 1.5));
        p.drawLine(b + QPointF(9, 1), b + QPointF(9, 17));
        p.drawLine(b + QPointF(17, 1), b + QPointF(17, 17));
        if (snow) {
            // The snow cap is 28 wide on a 26 wide bale and starts 3 units above it, so it hangs
            // over by 1 on both sides and hides the top outline. It comes last so that it also
            // covers the upper ends of the straps.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(b.x() - 1, b.y() - 3, 28, 7), 3, 3);
        }
    }
}

// The pasture is painted before the barn, because the barn's roof reaches x 120 while the pasture
// begins at 112, and the building has to stand in front of it.
void drawStudFarm(QPainter &p, QSizeF, bool snow)
{
    const QColor wall(0xf0, 0xde, 0xb8), roofC(0x3f, 0x7f, 0xb5);
    const QColor ground = snow ? QColor(0xe6, 0xef, 0xf8) : QColor(0x8c, 0xd4, 0x5e);
    // Pasture.
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(112, 48, 120, 118), 10, 10);
    fence(p, QRectF(114, 56, 116, 110), QColor(0xf6, 0xf2, 0xea), snow);
    horse(p, QPointF(150, 100), QColor(0x9a, 0x5a, 0x2e), QColor(0x3a, 0x22, 0x14), false, 0.95);
    horse(p, QPointF(192, 132), QColor(0xf2, 0xee, 0xe6), QColor(0xbf, 0xb0, 0x9a), true, 0.8);
    // The scale falls from 0.95 to 0.6 as the horses stand further up the pasture or behind the
    // others, which gives some depth. Mirroring two of them keeps the group from looking like
    // copies.
    horse(p, QPointF(200, 84), QColor(0x5a, 0x3a, 0x28), QColor(0x20, 0x14, 0x0c), true, 0.6);
    // The breeding barn.
    shadowRect(p, QRectF(6, 60, 112, 112));
    fillRect(p, QRectF(8, 86, 104, 86), wall);
    roof(p, QPolygonF({QPointF(0, 90), QPointF(120, 90), QPointF(106, 40), QPointF(14, 40)}), roofC, snow);
    door(p, QRectF(44, 124, 32, 48), QColor(0x8c, 0x4a, 0x2a));
    window(p, QRectF(16, 110, 22, 22));
    window(p, QRectF(82, 110, 22, 22));
    // Heart sign over the door.
    QPainterPath heart;
    const QPointF h(60, 102);
    // Starts at the bottom tip (60, 112), curves up the left lobe to the notch at (60, 97) and
    // returns down the right. The control points of the second curve are those of the first
    // mirrored in x, in reverse order, so a change to one lobe needs the same change in the other.
    heart.moveTo(h + QPointF(0, 10));
    heart.cubicTo(h + QPointF(-16, -2), h + QPointF(-8, -14), h + QPointF(0, -5));
    heart.cubicTo(h + QPointF(8, -14), h + QPointF(16, -2), h + QPointF(0, 10));
    fillShape(p, heart, QColor(0xf0, 0x5a, 0x8c), 2.5);
}

// One stall is described by a row of data and drawn by a common loop, so a new stall needs just a
// position, two awning colours and a goods colour.
void drawMarket(QPainter &p, QSizeF, bool snow)
{
    struct Stall
    {
        QPointF at;
        QColor a, b;
        QColor goods;
    };
    // The order is back to front: the last two stalls, at y 92, overlap the counters of the first
    // row, which reach down to y 98. A stall further up the picture belongs earlier in the list.
    const Stall stalls[] = {
        {QPointF(8, 30), QColor(0xe8, 0x4a, 0x3c), Qt::white, QColor(0xe8, 0x3a, 0x2c)},
        {QPointF(98, 16), QColor(0x3c, 0x8d, 0xe8), Qt::white, QColor(0xf2, 0x9a, 0x2a)},
        {QPointF(188, 30), QColor(0x52, 0xb0, 0x4a), QColor(0xf6, 0xe8, 0x8a), QColor(0x8c, 0xd4, 0x3a)},
        {QPointF(52, 92), QColor(0xf4, 0xb7, 0x31), Qt::white, QColor(0xc8, 0x5a, 0xd8)},
        {QPointF(144, 92), QColor(0xd8, 0x5a, 0xa8), Qt::white, QColor(0xf4, 0xd0, 0x40)},
    };
    for (const Stall &s : stalls) {
        const QPointF o = s.at;
        shadowRect(p, QRectF(o.x() + 2, o.y() + 26, 80, 44));
        // Counter with goods.
        fillRect(p, QRectF(o.x() + 6, o.y() + 40, 70, 28), QColor(0xa8, 0x6c, 0x3a), 3, 3);
        p.setPen(QPen(QColor(0x8a, 0x54, 0x2a), 2));
        p.drawLine(o + QPointF(8, 54), o + QPointF(74, 54));
        // The goods are centred 2 units above the counter's top edge at y 40, so they sit half on
        // it. Their centres run from x 16 to 66 in steps of 12.5, between the two posts.
        for (int i = 0; i < 5; ++i)
            fillEllipse(p, o + QPointF(16 + i * 12.5, 38), 5.5, 5, s.goods, 1.8);
        // Posts and the striped awning.
        p.setPen(QPen(QColor(0x6e, 0x44, 0x22), 4));
        p.drawLine(o + QPointF(8, 20), o + QPointF(8, 44));
        p.drawLine(o + QPointF(74, 20), o + QPointF(74, 44));
        QPainterPath aw;
        aw.moveTo(o + QPointF(0, 22));
        aw.lineTo(o + QPointF(10, 0));
        aw.lineTo(o + QPointF(72, 0));
        aw.lineTo(o + QPointF(82, 22));
        // The lower edge is built from right to left as five scallops of 16.4, and 5 * 16.4 = 82
        // brings the last one back to the starting corner. The control point at y 32 pulls each
        // curve down to y 27, halfway between 22 and 32.
        for (int i = 0; i < 5; ++i) {
            const double x0 = 82 - i * 16.4;
            aw.quadTo(o + QPointF(x0 - 8.2, 32), o + QPointF(x0 - 16.4, 22));
        }
        aw.closeSubpath();
        p.save();
        p.setClipPath(aw);
        // The clip turns simple rectangles into the awning's shape. The whole area gets the first
        // colour, then strips 0, 2 and 4 get the second. A strip is as wide as a scallop, so every
        // scallop has a single colour. Snow comes after the stripes and covers the top 8 units.
        p.fillRect(QRectF(o.x() - 2, o.y() - 2, 86, 36), s.a);
        for (int i = 0; i < 5; i += 2)
            p.fillRect(QRectF(o.x() + i * 16.4, o.y() - 2, 16.4, 36), s.b);
        if (snow)
            p.fillRect(QRectF(o.x() - 2, o.y() - 2, 86, 10), QColor(0xf6, 0xfa, 0xff));
        p.restore();
        // The outline waits until the clip is gone, since inside it the outer half of the stroke
        // would be cut away.
        p.setPen(outline(s.a, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(aw);
    }
    // Crates and a barrel.
    fillRect(p, QRectF(236, 118, 26, 22), QColor(0xc8, 0x8a, 0x4a), 2.5, 2);
    fillRect(p, QRectF(240, 98, 22, 20), QColor(0xb8, 0x7a, 0x3a), 2.5, 2);
    fillEllipse(p, QPointF(22, 128), 12, 14, QColor(0x9a, 0x5a, 0x2e), 2.5);
}

// Snow affects just the roof here; the striped awning below it looks the same in both seasons.
void drawShop(QPainter &p, QSizeF, bool snow)
{
    const QColor wall(0xf6, 0xd7, 0x8a), roofC(0x2f, 0x9a, 0x8a);
    shadowRect(p, QRectF(10, 40, 136, 104));
    fillRect(p, QRectF(12, 62, 126, 82), wall);
    roof(p, QPolygonF({QPointF(2, 66), QPointF(148, 66), QPointF(134, 18), QPointF(16, 18)}), roofC, snow);
    // Display window and door.
    fillRect(p, QRectF(20, 94, 62, 40), QColor(0x7e, 0xc8, 0xf0), 3, 2);
    p.setPen(Qt::NoPen);
    // An alpha of 110 out of 255 lets the blue glass show through the reflection. The goods are
    // drawn afterwards and stay in full colour where they overlap it.
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawRect(QRectF(24, 97, 18, 34));
    fillEllipse(p, QPointF(44, 124), 7, 6, QColor(0xe8, 0x4a, 0x3c), 1.5);
    fillRect(p, QRectF(56, 114, 14, 16), QColor(0xf4, 0xc4, 0x30), 1.5, 2);
    door(p, QRectF(96, 98, 30, 46), QColor(0x2f, 0x7a, 0x6a));
    // Awning.
    QPainterPath aw;
    aw.moveTo(12, 78);
    aw.lineTo(18, 66);
    aw.lineTo(132, 66);
    aw.lineTo(138, 78);
    // Seven scallops of 18 span the 126 units from x 138 back to 12. The stripes below use the
    // same width, so white falls on scallops 0, 2, 4 and 6 counted from the left, and both ends of
    // the awning are white.
    for (int i = 0; i < 7; ++i) {
        const double x0 = 138 - i * 18;
        aw.quadTo(x0 - 9, 88, x0 - 18, 78);
    }
    aw.closeSubpath();
    p.save();
    p.setClipPath(aw);
    p.fillRect(QRectF(8, 62, 134, 30), QColor(0x3f, 0xae, 0x5a));
    for (int i = 0; i < 8; i += 2)
        p.fillRect(QRectF(12 + i * 18, 62, 18, 30), Qt::white);
    p.restore();
    p.setPen(outline(QColor(0x3f, 0xae, 0x5a), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(aw);
    // Hanging shopping-bag sign.
    p.setPen(QPen(QColor(0x55, 0x44, 0x33), 2.5));
    p.drawLine(QPointF(140, 90), QPointF(150, 90));
    fillRect(p, QRectF(136, 94, 16, 16), QColor(0xf4, 0xb7, 0x31), 2, 2);
}

// The chimney goes first because it reaches down to y 54 while the roof starts at y 32, so the
// roof hides its foot.
void drawBlacksmith(QPainter &p, QSizeF, bool snow)
{
    const QColor stone(0x9a, 0x9c, 0xa6), roofC(0x4a, 0x4e, 0x62);
    shadowRect(p, QRectF(10, 50, 150, 104));
    // Chimney behind the roof.
    fillRect(p, QRectF(112, 14, 22, 40), QColor(0x8a, 0x5a, 0x48), 3);
    smoke(p, QPointF(118, 12));
    fillRect(p, QRectF(12, 72, 142, 82), stone);
    p.save();
    p.setClipRect(QRectF(12, 72, 142, 82));
    p.setPen(QPen(stone.darker(125), 2));
    // Odd rows start 14 units further right, half of the 28 unit block length, so the upright
    // joints are staggered. Six rows of 14 make 84 units for a wall of 82, and the clip cuts off
    // the excess.
    for (int row = 0; row < 6; ++row) {
        const double y = 72 + row * 14;
        p.drawLine(QPointF(12, y), QPointF(154, y));
        for (double x = 12 + (row % 2) * 14; x < 154; x += 28)
            p.drawLine(QPointF(x, y), QPointF(x, y + 14));
    }
    p.restore();
    p.setPen(outline(stone));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(12, 72, 142, 82), 0, 0);
    roof(p, QPolygonF({QPointF(2, 76), QPointF(164, 76), QPointF(148, 32), QPointF(18, 32)}), roofC, snow);
    // Open forge glowing inside.
    QRectF forge(22, 100, 56, 54);
    fillRect(p, forge, QColor(0x3a, 0x24, 0x1a), 3);
    // The glow is centred at (50, 141), low in the opening, and its last stop repeats the forge's
    // own fill colour. The light therefore fades out without a visible edge, so the two colours
    // have to change together.
    QRadialGradient glow(forge.center() + QPointF(0, 14), 34);
    glow.setColorAt(0, QColor(0xff, 0xd0, 0x50));
    glow.setColorAt(0.5, QColor(0xf0, 0x6a, 0x20));
    glow.setColorAt(1, QColor(0x3a, 0x24, 0x1a));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRect(forge.adjusted(4, 8, -4, -2));
    door(p, QRectF(100, 106, 32, 48), QColor(0x6a, 0x3a, 0x22));
    // Anvil out front.
    QPolygonF anvil({QPointF(126, 132), QPointF(160, 132), QPointF(152, 140), QPointF(148, 140),
        QPointF(150, 152), QPointF(136, 152), QPointF(138, 140), QPointF(132, 140)});
    fillPoly(p, anvil, QColor(0x3c, 0x3c, 0x44), 2.5);
    // Horseshoe sign.
    QPainterPath shoe;
    // arcMoveTo() places the start on the arc; without it arcTo() would add a line from the path's
    // origin. Angles run anticlockwise from three o'clock, so going from 200 by -220 passes over
    // the top to -20 and leaves a gap of 140 degrees at the bottom.
    shoe.arcMoveTo(QRectF(70, 40, 28, 30), 200);
    shoe.arcTo(QRectF(70, 40, 28, 30), 200, -220);
    p.setPen(QPen(QColor(0x30, 0x30, 0x36), 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shoe);
    // The same path is stroked again with a narrower pen, 5 over 9, which leaves a dark rim of 2
    // units on both sides.
    p.setPen(QPen(QColor(0xd8, 0xdc, 0xe4), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shoe);
}

void drawScienceLab(QPainter &p, QSizeF, bool snow)
{
    const QColor wall(0xe4, 0xf1, 0xf4), roofC(0x5a, 0x6c, 0xc8), dome(0xb8, 0xc4, 0xd4);
    shadowRect(p, QRectF(10, 60, 190, 124));
    // Observatory dome with its slit.
    QPainterPath d;
    d.moveTo(110, 78);
    // The rectangle's centre is (150, 78), so the half turn from 180 degrees runs from (110, 78)
    // over the top to (190, 78). The lower half of that ellipse is never drawn, which is why the
    // rectangle is twice as tall as the dome. The main block and its ledge then cover the dome's
    // straight base.
    d.arcTo(QRectF(110, 14, 80, 128), 180, -180);
    d.closeSubpath();
    fillShape(p, d, snow ? QColor(0xf6, 0xfa, 0xff) : dome);
    fillRect(p, QRectF(144, 20, 12, 58), QColor(0x2a, 0x34, 0x5a), 2.5, 3);
    p.setPen(QPen(QColor(0x55, 0x55, 0x66), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(150, 40), QPointF(172, 10));
    // Main block.
    fillRect(p, QRectF(14, 84, 182, 100), wall);
    roof(p, QPolygonF({QPointF(6, 88), QPointF(110, 88), QPointF(100, 52), QPointF(16, 52)}), roofC, snow);
    fillRect(p, QRectF(110, 78, 86, 10), wall.darker(110), 3);
    // The uneven spacing leaves room for the door, which takes x 90 to 120 between the second and
    // third window.
    for (double x : {26.0, 62.0, 130.0, 164.0})
        window(p, QRectF(x, 102, 22, 28), true);
    door(p, QRectF(90, 132, 30, 52), QColor(0x3a, 0x5a, 0xa8));
    // Antenna with a red light.
    p.setPen(QPen(QColor(0x55, 0x55, 0x66), 3));
    p.drawLine(QPointF(40, 52), QPointF(40, 20));
    p.drawLine(QPointF(32, 30), QPointF(48, 30));
    fillEllipse(p, QPointF(40, 18), 4, 4, QColor(0xff, 0x4a, 0x3a), 1.5);
    // Flask sign with green liquid.
    QPainterPath flask;
    flask.moveTo(56, 146);
    flask.lineTo(56, 158);
    flask.lineTo(44, 180);
    flask.lineTo(80, 180);
    flask.lineTo(68, 158);
    flask.lineTo(68, 146);
    flask.closeSubpath();
    fillShape(p, flask, QColor(0xf6, 0xfb, 0xff), 2.5);
    // The liquid's sides follow the slope of the flask just inside its walls: at y 170 the glass
    // is at about x 49.5 and the liquid starts at 50. Moving the flask means moving these points
    // and the bubbles too.
    QPolygonF liquid({QPointF(50, 170), QPointF(74, 170), QPointF(78, 178), QPointF(46, 178)});
    fillPoly(p, liquid, QColor(0x5a, 0xe0, 0x6a), 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0xf0, 0x9a));
    p.drawEllipse(QPointF(60, 162), 3, 3);
    p.drawEllipse(QPointF(66, 154), 2, 2);
}

// The tower stands on the wings' roof and the portico in front of both, so they are painted in
// that order. The pediment also hides the tower's bottom edge at y 118.
void drawCityHall(QPainter &p, QSizeF, bool snow)
{
    const QColor stone(0xf3, 0xe6, 0xc8), roofC(0xb8, 0x4a, 0x3a), towerRoof(0x3c, 0x6c, 0xc8);
    shadowRect(p, QRectF(14, 80, 236, 150));
    // Wings.
    fillRect(p, QRectF(14, 112, 232, 104), stone);
    roof(p, QPolygonF({QPointF(4, 116), QPointF(256, 116), QPointF(240, 84), QPointF(20, 84)}), roofC, snow);
    for (double x : {26.0, 56.0, 184.0, 214.0})
        window(p, QRectF(x, 136, 22, 30));
    for (double x : {26.0, 56.0, 184.0, 214.0})
        window(p, QRectF(x, 176, 22, 26));
    // Clock tower.
    fillRect(p, QRectF(100, 28, 60, 90), stone.darker(104));
    // The spire ends at y -6, above the place's own origin, so a clip exactly at the area's top
    // would cut its tip. It is also the one roof in these drawings with three corners, so roof()
    // has to accept a triangle as well as four points.
    roof(p, QPolygonF({QPointF(94, 32), QPointF(166, 32), QPointF(130, -6)}), towerRoof, snow);
    fillEllipse(p, QPointF(130, 62), 20, 20, QColor(0xff, 0xfb, 0xf0), 3);
    p.setPen(QPen(QColor(0x33, 0x2a, 0x22), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(130, 62), QPointF(130, 48));
    p.drawLine(QPointF(130, 62), QPointF(140, 66));
    // Portico: pediment, columns, steps.
    QPolygonF ped({QPointF(82, 124), QPointF(178, 124), QPointF(130, 96)});
    fillPoly(p, ped, snow ? QColor(0xf6, 0xfa, 0xff) : stone.lighter(104));
    fillRect(p, QRectF(84, 124, 92, 10), stone.darker(108), 3);
    for (int i = 0; i < 5; ++i) {
        const double x = 90 + i * 19;
        fillRect(p, QRectF(x, 134, 10, 70), QColor(0xfb, 0xf4, 0xe4), 2.5);
    }
    // The door follows the columns because it covers the lower part of the middle one, which
    // stands at x 128 to 138.
    door(p, QRectF(118, 168, 24, 36), QColor(0x7a, 0x3a, 0x22));
    for (int i = 0; i < 3; ++i)
        fillRect(p, QRectF(80 - i * 6, 204 + i * 8, 100 + i * 12, 8), stone.darker(112 + i * 6), 2.5);
    flag(p, QPointF(22, 88), 62, QColor(0xe8, 0x4a, 0x3c));
    flag(p, QPointF(232, 88), 62, QColor(0x3c, 0x8d, 0xe8));
}

// Here the size counts, but just its width: the runway stretches to 20 units from the right edge
// and the windsock keeps its distance from that edge. The terminal, tower, apron and plane stay at
// fixed positions from the left.
void drawAirport(QPainter &p, QSizeF size, bool snow)
{
    // Runway along the bottom of the place.
    const QRectF rw(20, 128, size.width() - 40, 50);
    shadowRect(p, rw, 10);
    fillRect(p, rw, snow ? QColor(0x8a, 0x90, 0x9a) : QColor(0x5a, 0x5e, 0x68), 3.5, 10);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
    // The first dash starts 70 units in, clear of the left threshold bars, which end at 46. The
    // flat cap keeps each dash at exactly 24 units, with gaps of 20.
    for (double x = rw.left() + 70; x < rw.right() - 60; x += 44)
        p.drawLine(QPointF(x, rw.center().y()), QPointF(x + 24, rw.center().y()));
    for (int i = 0; i < 4; ++i) {
        p.drawLine(
            QPointF(rw.left() + 20, rw.top() + 9 + i * 10), QPointF(rw.left() + 46, rw.top() + 9 + i * 10));
        p.drawLine(
            QPointF(rw.right() - 46, rw.top() + 9 + i * 10), QPointF(rw.right() - 20, rw.top() + 9 + i * 10));
    }
    // Apron and taxiway.
    fillRect(p, QRectF(150, 78, 170, 52), snow ? QColor(0xa6, 0xac, 0xb6) : QColor(0x86, 0x8a, 0x94), 3, 6);
    // Terminal with its glass front.
    const QColor wall(0xe8, 0xee, 0xf4);
    shadowRect(p, QRectF(16, 28, 130, 96));
    fillRect(p, QRectF(18, 50, 126, 72), wall);
    roof(p, QPolygonF({QPointF(10, 54), QPointF(152, 54), QPointF(140, 30), QPointF(22, 30)}),
        QColor(0x4a, 0x7a, 0xb0), snow);
    fillRect(p, QRectF(28, 72, 106, 30), QColor(0x6a, 0xb8, 0xe8), 3, 2);
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    for (double x = 42; x < 134; x += 16)
        p.drawLine(QPointF(x, 74), QPointF(x, 100));
    fillRect(p, QRectF(70, 102, 22, 20), QColor(0x3a, 0x5a, 0x88), 2.5);
    // Control tower.
    fillRect(p, QRectF(164, 10, 16, 70), QColor(0xd8, 0xde, 0xe6), 3);
    fillRect(p, QRectF(152, 0, 40, 22), QColor(0x4a, 0x7a, 0xb0), 3, 4);
    fillRect(p, QRectF(156, 5, 32, 10), QColor(0x9a, 0xe0, 0xff), 2, 2);
    // A small plane on the apron.
    p.save();
    // The plane is drawn around its own centre, so moving it takes one change here. The windsock
    // after restore() is in the place's coordinates again.
    p.translate(250, 104);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 10, 60));
    p.drawEllipse(QPointF(6, 10), 46, 8);
    QPolygonF wing({QPointF(-12, -2), QPointF(12, -2), QPointF(2, -34), QPointF(-6, -34)});
    // The wing precedes the body, which hides its root; the tail fin follows the body and overlaps
    // it.
    fillPoly(p, wing, QColor(0xd8, 0xe0, 0xea), 2.5);
    QPainterPath body;
    body.addRoundedRect(QRectF(-44, -8, 90, 17), 8, 8);
    fillShape(p, body, QColor(0xfb, 0xfc, 0xff), 3);
    QPolygonF tail({QPointF(-44, -4), QPointF(-30, -4), QPointF(-40, -26), QPointF(-48, -26)});
    fillPoly(p, tail, QColor(0xe8, 0x4a, 0x3c), 2.5);
    p.setPen(QPen(QColor(0x3c, 0x8d, 0xe8), 3));
    p.drawLine(QPointF(-36, 2), QPointF(38, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x4a, 0x7a));
    for (double x = -20; x < 30; x += 9)
        p.drawEllipse(QPointF(x, -3), 2.2, 2.2);
    p.restore();
    // Windsock.
    p.setPen(QPen(QColor(0x55, 0x55, 0x66), 3));
    p.drawLine(QPointF(size.width() - 60, 124), QPointF(size.width() - 60, 84));
    // The sock is 14 units high at the mast and narrows to 6 at its free end, pointing right.
    QPolygonF sock({QPointF(size.width() - 60, 84), QPointF(size.width() - 28, 88),
        QPointF(size.width() - 28, 94), QPointF(size.width() - 60, 98)});
    fillPoly(p, sock, QColor(0xf2, 0x7a, 0x2a), 2);
}

void drawHallOfFame(QPainter &p, QSizeF, bool snow)
{
    const QColor marble(0xf4, 0xf0, 0xf8), gold(0xf4, 0xb7, 0x31), purple(0x7a, 0x4a, 0xc0);
    shadowRect(p, QRectF(14, 60, 204, 130));
    // Rotunda with a golden dome.
    fillRect(p, QRectF(20, 84, 190, 90), marble);
    QPainterPath dome;
    dome.moveTo(58, 86);
    dome.arcTo(QRectF(58, 14, 114, 144), 180, -180);
    dome.closeSubpath();
    fillShape(p, dome, snow ? QColor(0xf6, 0xfa, 0xff) : gold);
    // The highlight belongs to the bare gold and is left out when snow covers the dome. drawArc()
    // counts in sixteenths of a degree, unlike the path's arcTo() above, hence the factor 16: the
    // arc runs from 110 to 160 degrees, on the upper left.
    if (!snow) {
        p.setPen(QPen(gold.lighter(130), 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(74, 28, 60, 90), 110 * 16, 50 * 16);
    }
    fillEllipse(p, QPointF(115, 12), 7, 7, gold, 2.5);
    fillRect(p, QRectF(14, 80, 202, 12), marble.darker(108), 3);
    // Purple banners between the columns.
    for (int i = 0; i < 6; ++i) {
        const double x = 28 + i * 32;
        fillRect(p, QRectF(x, 92, 12, 80), QColor(0xfb, 0xf8, 0xff), 2.5);
        if (i < 5) {
            QPolygonF banner({QPointF(x + 16, 96), QPointF(x + 36, 96), QPointF(x + 36, 140),
                QPointF(x + 26, 132), QPointF(x + 16, 140)});
            fillPoly(p, banner, i % 2 ? gold : purple, 2);
        }
    }
    for (int i = 0; i < 3; ++i)
        fillRect(p, QRectF(20 - i * 5, 172 + i * 7, 190 + i * 10, 7), marble.darker(110 + i * 5), 2.5);
    // The great cup on its plinth.
    fillRect(p, QRectF(196, 140, 28, 52), QColor(0x8a, 0x6a, 0xb8), 2.5, 2);
    QPainterPath cup;
    // The outline is symmetrical about x 210: every point has a partner, such as 224 and 196 or
    // 216 and 204. Both halves have to be edited together.
    cup.moveTo(196, 110);
    cup.lineTo(224, 110);
    cup.cubicTo(224, 128, 216, 134, 212, 134);
    cup.lineTo(212, 140);
    cup.lineTo(218, 142);
    cup.lineTo(202, 142);
    cup.lineTo(208, 140);
    cup.lineTo(208, 134);
    cup.cubicTo(204, 134, 196, 128, 196, 110);
    cup.closeSubpath();
    fillShape(p, cup, gold, 2.5);
    p.setPen(QPen(lineOf(gold), 2.5));
    p.setBrush(Qt::NoBrush);
    // Both handles start at the top of their ellipse; the opposite signs of the spans make the
    // left one bulge left and the right one bulge right.
    p.drawArc(QRectF(188, 112, 12, 14), 90 * 16, 180 * 16);
    p.drawArc(QRectF(220, 112, 12, 14), 90 * 16, -180 * 16);
}

void drawRaceList(QPainter &p, QSizeF, bool snow)
{
    const QColor wood(0xb0, 0x74, 0x3e);
    shadowRect(p, QRectF(10, 20, 86, 90));
    fillRect(p, QRectF(18, 60, 8, 52), wood.darker(115), 2.5);
    fillRect(p, QRectF(80, 60, 8, 52), wood.darker(115), 2.5);
    fillRect(p, QRectF(6, 14, 94, 66), wood, 3.5, 4);
    fillRect(p, QRectF(12, 20, 82, 54), QColor(0xd8, 0xa8, 0x70), 2, 2);
    // Pinned race cards.
    const QColor pins[] = {QColor(0xe8, 0x4a, 0x3c), QColor(0x3c, 0x8d, 0xe8), QColor(0x52, 0xc0, 0x4a),
        QColor(0xf4, 0xc4, 0x30)};
    const QRectF cards[]
        = {QRectF(16, 24, 34, 22), QRectF(54, 22, 34, 24), QRectF(18, 50, 32, 20), QRectF(56, 50, 32, 20)};
    // Cards and pins are matched by index, so both arrays need an entry for each of the four
    // passes. The number of text lines follows from the card's height: the 22 and 24 unit cards
    // get three, the 20 unit ones two.
    for (int i = 0; i < 4; ++i) {
        fillRect(p, cards[i], QColor(0xfb, 0xf8, 0xee), 1.8);
        p.setPen(QPen(QColor(0x9a, 0x90, 0x80), 1.5));
        for (double y = cards[i].top() + 7; y < cards[i].bottom() - 3; y += 5)
            p.drawLine(QPointF(cards[i].left() + 4, y), QPointF(cards[i].right() - 4, y));
        fillEllipse(p, QPointF(cards[i].center().x(), cards[i].top() + 1), 3, 3, pins[i], 1.2);
    }
    // The snow replaces the wooden top board and is not laid over it.
    if (snow) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf6, 0xfa, 0xff));
        p.drawRoundedRect(QRectF(4, 8, 98, 10), 5, 5);
    } else {
        QPolygonF top({QPointF(2, 16), QPointF(104, 16), QPointF(96, 4), QPointF(10, 4)});
        fillPoly(p, top, wood.darker(125), 3);
    }
}

void drawRaces(QPainter &p, QSizeF, bool snow)
{
    const QPointF c(290, 270);
    // rx and ry describe the middle of the track and half is half its width, so the dirt lies
    // between radii 226 by 182 and 286 by 242. Rails, finish line, gate and runners all derive
    // from these values and follow when they change.
    const double rx = 256, ry = 212, half = 30;
    const QColor dirt = snow ? QColor(0xc8, 0xb8, 0xa8) : QColor(0xcf, 0x92, 0x52);
    const QColor infield = snow ? QColor(0xee, 0xf4, 0xfb) : QColor(0x7c, 0xcf, 0x55);
    shadowEllipse(p, c, rx + half, ry + half);
    fillEllipse(
        p, c, rx + half + 8, ry + half + 8, snow ? QColor(0xf2, 0xf6, 0xfb) : QColor(0x62, 0xb8, 0x44), 0);
    fillEllipse(p, c, rx + half, ry + half, dirt, 3.5);
    // Lane markings.
    p.setPen(QPen(dirt.darker(112), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rx + 10, ry + 10);
    p.drawEllipse(c, rx - 10, ry - 10);
    // The dirt was filled as a full ellipse; laying the infield over its middle is what turns it
    // into a ring.
    fillEllipse(p, c, rx - half, ry - half, infield, 3.5);
    // Mown stripes on the infield.
    p.save();
    QPainterPath in;
    // The clip is 2 units smaller than the infield, just more than half of its 3.5 wide outline,
    // so the stripes leave that outline intact.
    in.addEllipse(c, rx - half - 2, ry - half - 2);
    p.setClipPath(in);
    p.setPen(Qt::NoPen);
    p.setBrush(snow ? QColor(0xe2, 0xec, 0xf6) : QColor(0x70, 0xc2, 0x4a));
    for (double x = c.x() - rx; x < c.x() + rx; x += 56)
        p.drawRect(QRectF(x, c.y() - ry, 28, 2 * ry));
    p.restore();
    // Flower beds either side of the sign.
    MT19937 beds(7);
    const QColor blooms[] = {QColor(0xff, 0x5a, 0x6a), QColor(0xff, 0xd8, 0x40), QColor(0xff, 0xff, 0xff),
        QColor(0xc8, 0x7a, 0xff)};
    for (double dx : {-150.0, 150.0}) {
        const QPointF b = c + QPointF(dx, 6);
        fillEllipse(p, b, 54, 26, snow ? QColor(0xf8, 0xfb, 0xff) : QColor(0x8a, 0x5a, 0x32), 3);
        if (snow)
            continue;
        fillEllipse(p, b, 44, 18, QColor(0x4a, 0xa0, 0x3a), 0);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 26; ++i) {
            // An angle in hundredths of a radian, up to about a full turn, and a fraction of the
            // distance from the centre. Flowers lie at most 38 by 14 units out, and with their
            // radius of 3.4 they stay within the 44 by 18 green patch.
            const double a = beds.MT_rand(0, 628) / 100.0, r = beds.MT_rand(0, 100) / 100.0;
            p.setBrush(blooms[i % 4]);
            p.drawEllipse(b + QPointF(std::cos(a) * 38 * r, std::sin(a) * 14 * r), 3.4, 3.4);
        }
    }
    // White rails.
    p.setBrush(Qt::NoBrush);
    for (double r : {half + 2.0, -half - 2.0}) {
        p.setPen(QPen(QColor(0x55, 0x55, 0x55, 120), 6));
        p.drawEllipse(c, rx + r, ry + r);
        p.setPen(QPen(Qt::white, 3.5));
        p.drawEllipse(c, rx + r, ry + r);
    }
    // Finish line and post.
    const double a = 0.32 * kPi;
    const QPointF in0(c.x() + (rx - half) * std::cos(a), c.y() + (ry - half) * std::sin(a));
    const QPointF out0(c.x() + (rx + half) * std::cos(a), c.y() + (ry + half) * std::sin(a));
    for (int i = 0; i < 8; ++i) {
        // Each pass covers one eighth of the way from the inner to the outer edge. Flat caps make
        // the dark and white blocks meet without overlapping.
        const QPointF q0 = in0 + (out0 - in0) * (i / 8.0);
        const QPointF q1 = in0 + (out0 - in0) * ((i + 1) / 8.0);
        p.setPen(QPen(i % 2 ? Qt::white : QColor(0x22, 0x22, 0x22), 8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(q0, q1);
    }
    fillRect(p, QRectF(out0.x() + 2, out0.y() - 40, 8, 44), QColor(0xe8, 0x4a, 0x3c), 2.5);
    fillEllipse(p, QPointF(out0.x() + 6, out0.y() - 44), 9, 9, QColor(0xf4, 0xc4, 0x30), 2.5);
    // Starting gate across the back straight.
    const double g = 1.2 * kPi;
    const QPointF gin(c.x() + (rx - half) * std::cos(g), c.y() + (ry - half) * std::sin(g));
    const QPointF gout(c.x() + (rx + half) * std::cos(g), c.y() + (ry + half) * std::sin(g));
    QLineF gate(gin, gout);
    p.setPen(QPen(QColor(0x2a, 0x6a, 0x3a), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(gate);
    p.setPen(QPen(QColor(0x4a, 0xb8, 0x5a), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(gate);
    // Runners on the track, jockeys in their colours.
    struct Runner
    {
        double angle;
        // Offset in units from the middle of the track, added to both radii. It has to stay well
        // within half, 30, or the horse leaves the dirt.
        double lane;
        QColor coat, silks;
    };
    const Runner runners[] = {
        {0.58 * kPi, 6, QColor(0x8a, 0x4a, 0x22), QColor(0xe8, 0x4a, 0x3c)},
        {0.64 * kPi, -8, QColor(0x3a, 0x2a, 0x22), QColor(0x3c, 0x8d, 0xe8)},
        {0.68 * kPi, 10, QColor(0xc0, 0x8a, 0x4a), QColor(0xf4, 0xc4, 0x30)},
        {0.75 * kPi, -2, QColor(0xf0, 0xea, 0xe0), QColor(0xd8, 0x5a, 0xa8)},
        {0.80 * kPi, 12, QColor(0x6a, 0x3a, 0x1e), QColor(0x52, 0xc0, 0x4a)},
    };
    for (const Runner &r : runners) {
        // For the first runner, 104.4 degrees and lane 6 give radii of 262 and 218 and a position
        // of about (225, 481).
        const QPointF at(
            c.x() + (rx + r.lane) * std::cos(r.angle), c.y() + (ry + r.lane) * std::sin(r.angle));
        horse(p, at, r.coat, r.coat.darker(170), false, 0.95);
        fillEllipse(p, at + QPointF(2, -14), 6, 5, r.silks, 1.8);
        fillEllipse(p, at + QPointF(0, -21), 3.5, 3.5, r.silks.lighter(130), 1.5);
    }
    // Grandstand below the home straight.
    const QRectF stand(120, 520, 340, 96);
    shadowRect(p, stand);
    fillRect(p, stand, QColor(0xe8, 0xe2, 0xd6));
    const QColor seats[] = {QColor(0xe8, 0x4a, 0x3c), QColor(0x3c, 0x8d, 0xe8), QColor(0xf4, 0xc4, 0x30),
        QColor(0x52, 0xc0, 0x4a), QColor(0xf0, 0x7c, 0xc8), QColor(0xff, 0xff, 0xff)};
    MT19937 rng(11);
    for (int row = 0; row < 4; ++row) {
        const double y = stand.top() + 38 + row * 13;
        p.setPen(QPen(QColor(0xb8, 0xb0, 0xa0), 2));
        p.drawLine(QPointF(stand.left() + 8, y + 5), QPointF(stand.right() - 8, y + 5));
        p.setPen(Qt::NoPen);
        for (double x = stand.left() + 14; x < stand.right() - 10; x += 10) {
            // The bounds 0 and 5 match the six seat colours and have to change with that array.
            // Odd rows shift by 4 units so that the heads do not line up in columns.
            p.setBrush(seats[rng.MT_rand(0, 5)]);
            p.drawEllipse(QPointF(x + (row % 2) * 4, y), 3.6, 3.6);
        }
    }
    QPainterPath canopy;
    canopy.moveTo(stand.left() - 10, stand.top() + 30);
    canopy.lineTo(stand.left() + 6, stand.top() - 6);
    canopy.lineTo(stand.right() - 6, stand.top() - 6);
    canopy.lineTo(stand.right() + 10, stand.top() + 30);
    canopy.closeSubpath();
    p.save();
    p.setClipPath(canopy);
    p.fillRect(canopy.boundingRect(), snow ? QColor(0xf6, 0xfa, 0xff) : QColor(0xe8, 0x4a, 0x3c));
    // Stripes are 20 wide at every 40, with the red base showing between them; snow leaves the
    // canopy plain. The red outline below is used in both cases.
    if (!snow)
        for (double x = stand.left() - 10; x < stand.right() + 10; x += 40)
            p.fillRect(QRectF(x, stand.top() - 8, 20, 40), Qt::white);
    p.restore();
    p.setPen(outline(QColor(0xe8, 0x4a, 0x3c)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(canopy);
    // The two strings meet at (290, 490), above the middle of the stand, and the flag is drawn
    // last so that it stands in front of them.
    pennants(p, QPointF(stand.left() - 4, stand.top() - 4), QPointF(stand.center().x(), stand.top() - 30), 7);
    pennants(
        p, QPointF(stand.center().x(), stand.top() - 30), QPointF(stand.right() + 4, stand.top() - 4), 7);
    flag(p, QPointF(stand.center().x(), stand.top() - 4), 50, QColor(0xf4, 0xb7, 0x31));
}

} // namespace qm::mapart
