/*
 * Draws a stall and the stable's banner with QPainter, placing most shapes at fractions of the
 * item's width and height so that they scale with it. StallPicture::paint picks one of two layers,
 * and both take the door position from the same constants, which keeps the front's half door over
 * the back's opening. Plank shades, knots and hay come from random generators seeded by the item's
 * seed, so a repaint gives the same picture. A property change reaches the screen through
 * lookChanged, which schedules a repaint. Within each layer the order of the drawing calls
 * matters, since later shapes cover earlier ones.
 */
#include "stable/StallPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include "stable/StableListItem.h"

namespace qm {

namespace {

const QColor kWood(0x9a, 0x5b, 0x30);
const QColor kWoodDark(0x5c, 0x32, 0x19);
const QColor kRoof(0x7a, 0x2e, 0x22);
const QColor kRoofDark(0x4e, 0x1a, 0x14);
const QColor kInside(0x24, 0x17, 0x0e);
const QColor kStraw(0xe8, 0xc1, 0x5a);
const QColor kStrawDark(0xb8, 0x8a, 0x2c);

// Splits the rectangle into equal boards, each with a slightly different shade and a dark line
// along its left or top edge. The painter's pen and brush are left changed, so a caller must set
// its own before drawing on.
void planks(QPainter *p, const QRectF &r, const QColor &base, int count, quint32 seed, bool vertical = true)
{
    // Seeded locally, so the same seed repeats the same boards. Adding or removing a draw from
    // this generator shifts every later shade and knot.
    QRandomGenerator rng(seed);
    const double step = (vertical ? r.width() : r.height()) / count;
    for (int i = 0; i < count; ++i) {
        // The factor runs from 92 to 107. QColor::lighter darkens for values below 100, so boards
        // vary to both sides of the base colour.
        const QColor c = base.lighter(92 + int(rng.bounded(16)));
        const QRectF pr = vertical ? QRectF(r.left() + i * step, r.top(), step, r.height())
                                   : QRectF(r.left(), r.top() + i * step, r.width(), step);
        p->fillRect(pr, c);
        p->setPen(QPen(base.darker(160), 1.5));
        if (vertical)
            p->drawLine(QPointF(pr.left(), pr.top()), QPointF(pr.left(), pr.bottom()));
        else
            p->drawLine(QPointF(pr.left(), pr.top()), QPointF(pr.right(), pr.top()));
        // A knot here and there.
        if (rng.bounded(3) == 0) {
            p->setPen(Qt::NoPen);
            p->setBrush(base.darker(140));
            // The sideways shift is -0.5 to 0.4 of the board's width from its centre, so a knot
            // can sit on the board's edge.
            const QPointF k(pr.center().x() + (rng.bounded(10) - 5) * 0.1 * pr.width(),
                            pr.top() + rng.bounded(100) / 100.0 * pr.height());
            p->drawEllipse(k, pr.width() * 0.08 + 1, pr.height() * 0.012 + 1.5);
        }
    }
}

} // namespace

StallPicture::StallPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // All properties share this one notify signal, so a single connection covers them. Without it
    // a changed colour or flag would not by itself cause a repaint.
    connect(this, &StallPicture::lookChanged, this, [this] { update(); });
}

void StallPicture::paint(QPainter *p)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    p->setRenderHint(QPainter::Antialiasing);
    // The opacity applies to each drawing call separately, so shapes that overlap within the layer
    // show through one another.
    if (m_construction)
        p->setOpacity(0.55);
    if (m_front)
        paintFront(p, w, h);
    else
        paintBack(p, w, h);
}

void StallPicture::paintBack(QPainter *p, double w, double h)
{
    // The factor spreads neighbouring seeds apart: 0 gives 17 and 1 gives 7936. The front uses
    // other numbers, so its boards don't mirror the wall's.
    const quint32 seed = quint32(m_seed * 7919 + 17);
    // Walls.
    const QRectF wall(0.02 * w, 0.15 * h, 0.96 * w, 0.85 * h);
    planks(p, wall, kWood, 9, seed);
    p->setPen(QPen(kWoodDark, 3));
    p->setBrush(Qt::NoBrush);
    p->drawRect(wall);

    // Roof: a gable with shingle rows.
    QPainterPath roof;
    roof.moveTo(-0.02 * w, 0.20 * h);
    roof.lineTo(0.5 * w, 0.01 * h);
    roof.lineTo(1.02 * w, 0.20 * h);
    roof.lineTo(1.02 * w, 0.24 * h);
    roof.lineTo(-0.02 * w, 0.24 * h);
    roof.closeSubpath();
    p->setPen(QPen(kRoofDark, 3));
    p->setBrush(kRoof);
    p->drawPath(roof);
    // The clip trims the shingle lines to the gable. It has to be undone before the rest is drawn,
    // or the door and the straw would be cut to the roof's shape.
    p->save();
    p->setClipPath(roof);
    p->setPen(QPen(kRoofDark, 1.5));
    for (int row = 0; row < 6; ++row) {
        const double y = 0.03 * h + row * 0.04 * h;
        p->drawLine(QPointF(0, y), QPointF(w, y));
        // Odd rows shift by half a shingle, 0.05 of the width against a spacing of 0.1, so the
        // joints are staggered.
        const double off = (row % 2) * 0.05 * w;
        for (double x = off; x < w; x += 0.1 * w)
            p->drawLine(QPointF(x, y), QPointF(x, y + 0.04 * h));
    }
    p->restore();
    if (m_festive) {
        // Snow on the roof, a few icicles and a garland with lights.
        QPainterPath snow;
        snow.moveTo(-0.02 * w, 0.19 * h);
        snow.lineTo(0.5 * w, 0.0);
        snow.lineTo(1.02 * w, 0.19 * h);
        snow.lineTo(1.02 * w, 0.215 * h);
        // Scallops run from right to left. i = 10 ends at 1.04 - 0.02 = 1.02 of the width, where
        // the previous line stopped, and i = 0 ends at -0.02, the left eave.
        for (int i = 10; i >= 0; --i)
            snow.quadTo(QPointF((i + 0.5) * 0.104 * w - 0.02 * w, 0.245 * h), QPointF(i * 0.104 * w - 0.02 * w, 0.215 * h));
        snow.closeSubpath();
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xfb, 0xfd, 0xff));
        // The snow's peak is at height 0 but the roof's is at 0.01, so the intersection trims what
        // would stick out above the ridge.
        p->drawPath(roof.intersected(snow).united(snow.intersected(QPainterPath(roof))));
        p->setBrush(QColor(0xdd, 0xf0, 0xff));
        for (int i = 1; i < 10; i += 2) {
            QPainterPath ice;
            const double x = i * 0.1 * w;
            ice.moveTo(x - 0.015 * w, 0.238 * h);
            ice.lineTo(x + 0.015 * w, 0.238 * h);
            // 1 + i % 3 gives 2, 1, 3, 2, 1 for the five icicles, so their lengths are 0.06, 0.03,
            // 0.09, 0.06 and 0.03 of the height.
            ice.lineTo(x, 0.238 * h + 0.03 * h * (1 + i % 3));
            ice.closeSubpath();
            p->drawPath(ice);
        }
        const QColor lights[] = {QColor(0xff, 0x4d, 0x4d), QColor(0xff, 0xd2, 0x3f), QColor(0x4d, 0xd2, 0x6a), QColor(0x4d, 0x9d, 0xff)};
        p->setPen(QPen(QColor(0x1f, 0x5e, 0x2a), 3));
        QPainterPath garland;
        garland.moveTo(kDoorLeft * w, 0.285 * h);
        garland.quadTo(QPointF(0.5 * w, 0.33 * h), QPointF(kDoorRight * w, 0.285 * h));
        p->setBrush(Qt::NoBrush);
        p->drawPath(garland);
        p->setPen(Qt::NoPen);
        for (int i = 0; i <= 6; ++i) {
            p->setBrush(lights[i % 4]);
            p->drawEllipse(garland.pointAtPercent(i / 6.0), 0.018 * w, 0.018 * w);
        }
    }

    // Door frame and the stall behind it.
    const QRectF opening(kDoorLeft * w, kDoorTop * h, (kDoorRight - kDoorLeft) * w, (kDoorBottom - kDoorTop) * h);
    p->fillRect(opening.adjusted(-0.03 * w, -0.02 * h, 0.03 * w, 0), kWoodDark);
    QLinearGradient dark(opening.topLeft(), opening.bottomLeft());
    dark.setColorAt(0, kInside);
    dark.setColorAt(1, kInside.lighter(150));
    p->fillRect(opening, dark);
    // Hay hanging in a rack at the back.
    QRandomGenerator rng(seed + 3);
    p->setPen(QPen(kStrawDark, 1.5));
    for (int i = 0; i < 26; ++i) {
        const double x = opening.left() + rng.bounded(1000) / 1000.0 * opening.width();
        const double y = opening.top() + 0.05 * h + rng.bounded(100) / 100.0 * 0.08 * h;
        p->drawLine(QPointF(x, y), QPointF(x + (rng.bounded(20) - 10) * 0.001 * w, y + 0.05 * h));
    }
    // Drawn after the hay, which ends above kHalfDoorTop, so a closed shutter hides it.
    if (m_shutter) {
        // The upper half door is closed.
        const QRectF shut(opening.left(), opening.top(), opening.width(), (kHalfDoorTop - kDoorTop) * h);
        planks(p, shut, m_painted ? m_door : kWood.darker(110), 5, seed + 11, false);
        p->setPen(QPen(kWoodDark, 2.5));
        p->setBrush(Qt::NoBrush);
        p->drawRect(shut);
    }
    // Straw on the ground in front.
    p->setPen(Qt::NoPen);
    p->setBrush(kStraw);
    QPainterPath ground;
    ground.moveTo(0, h);
    // The curve peaks halfway to its control point, at 0.95 of the height, which is kDoorBottom.
    // Moving one calls for moving the other.
    ground.quadTo(QPointF(0.5 * w, 0.9 * h), QPointF(w, h));
    p->drawPath(ground);
}

void StallPicture::paintFront(QPainter *p, double w, double h)
{
    const quint32 seed = quint32(m_seed * 104729 + 5);
    const QRectF door(kDoorLeft * w, kHalfDoorTop * h, (kDoorRight - kDoorLeft) * w, (kDoorBottom - kHalfDoorTop) * h);
    const QColor panel = m_painted ? m_door : kWood;
    const QColor brace = m_painted ? m_cross : kWoodDark.lighter(130);
    planks(p, door, panel, 6, seed);
    // The cross brace inside a frame.
    const double t = 0.05 * w;
    p->setPen(QPen(brace.darker(150), 1.5));
    p->setBrush(brace);
    const QRectF inner = door.adjusted(t, t, -t, -t);
    QPainterPath frame;
    frame.addRect(door);
    frame.addRect(inner);
    // With the odd-even rule the inner rectangle becomes a hole, so only a border of width t is
    // filled and the planks stay visible.
    frame.setFillRule(Qt::OddEvenFill);
    p->drawPath(frame);
    // Builds a bar around the line from a to b by moving both ends along the normal by 0.45 t to
    // each side, which makes it 0.9 t wide.
    auto bar = [&](QPointF a, QPointF b) {
        QLineF l(a, b);
        QLineF n = l.normalVector();
        n.setLength(t * 0.45);
        const QPointF d = n.p2() - n.p1();
        QPolygonF poly({a + d, b + d, b - d, a - d});
        p->drawPolygon(poly);
    };
    p->save();
    // The bars' square ends reach past the corners, and the clip keeps them off the frame.
    p->setClipRect(inner);
    bar(inner.topLeft(), inner.bottomRight());
    bar(inner.topRight(), inner.bottomLeft());
    p->restore();
    // Latch.
    p->setBrush(QColor(0x44, 0x44, 0x48));
    p->setPen(Qt::NoPen);
    p->drawRoundedRect(QRectF(door.right() - 0.09 * w, door.top() + 0.35 * door.height(), 0.07 * w, 0.03 * h), 3, 3);
    // Top rail of the half door.
    p->setBrush(kWoodDark);
    p->drawRect(QRectF(door.left() - 0.02 * w, door.top() - 0.012 * h, door.width() + 0.04 * w, 0.024 * h));
}

StableBanner::StableBanner(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &StableBanner::lookChanged, this, [this] { update(); });
}

void StableBanner::paint(QPainter *p)
{
    const double w = width(), h = height();
    // Patterns below 2 mean no banner; Stables starts with pattern 1.
    if (w <= 0 || h <= 0 || m_pattern < 2)
        return;
    // Shades from the palette strip: 1-4 the first colour, 5-8 the second.
    const QImage pal = StableListItem::BannerPalette(m_c1, m_c2);
    // The indexes used here go up to 8, so the strip must be at least nine pixels wide.
    auto shade = [&](int i) { return pal.pixelColor(i, 0); };
    p->setRenderHint(QPainter::Antialiasing);
    // Hanging rod.
    p->setPen(QPen(QColor(0x3a, 0x2a, 0x1a), 3));
    p->drawLine(QPointF(0, 2), QPointF(w, 2));
    QPainterPath cloth;
    cloth.moveTo(0.08 * w, 3);
    cloth.lineTo(0.92 * w, 3);
    cloth.lineTo(0.92 * w, 0.78 * h);
    cloth.lineTo(0.5 * w, h - 1);
    cloth.lineTo(0.08 * w, 0.78 * h);
    cloth.closeSubpath();
    p->setPen(Qt::NoPen);
    p->setBrush(shade(4));
    p->drawPath(cloth);
    p->save();
    p->setClipPath(cloth);
    p->setBrush(shade(8));
    // Patterns repeat every six: 6 gives the star, 7 the checks and 8 the two bands again.
    switch (m_pattern % 6) {
    case 2: // two bands
        p->drawRect(QRectF(0, 0.30 * h, w, 0.16 * h));
        p->setBrush(shade(7));
        p->drawRect(QRectF(0, 0.55 * h, w, 0.08 * h));
        break;
    case 3: // halves
        p->drawRect(QRectF(0.5 * w, 0, 0.5 * w, h));
        break;
    case 4: { // chevron
        QPolygonF v({{0, 0.25 * h}, {0.5 * w, 0.6 * h}, {w, 0.25 * h}, {w, 0.45 * h}, {0.5 * w, 0.8 * h}, {0, 0.45 * h}});
        p->drawPolygon(v);
        break;
    }
    case 5: { // diamond
        QPolygonF d({{0.5 * w, 0.15 * h}, {0.8 * w, 0.45 * h}, {0.5 * w, 0.75 * h}, {0.2 * w, 0.45 * h}});
        p->drawPolygon(d);
        break;
    }
    case 0: { // star
        QPolygonF s;
        for (int i = 0; i < 10; ++i) {
            // Starts at -90 degrees, so the first point is at the top, then steps 36 degrees
            // between outer and inner points. Both radii use the width, which keeps the star from
            // stretching on a tall banner.
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = (i % 2 ? 0.14 : 0.32) * w;
            s << QPointF(0.5 * w + r * std::cos(a), 0.45 * h + r * std::sin(a));
        }
        p->drawPolygon(s);
        break;
    }
    default: // checks
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x)
                if ((x + y) % 2)
                    p->drawRect(QRectF(x * w / 5, y * h / 6, w / 5, h / 6));
        break;
    }
    // Shading along the left fold.
    p->setBrush(QColor(0, 0, 0, 40));
    p->drawRect(QRectF(0, 0, 0.2 * w, h));
    p->restore();
    // The outline comes after the clip is lifted, as the clip would cut off the outer half of the
    // line.
    p->setPen(QPen(shade(1), 2));
    p->setBrush(Qt::NoBrush);
    p->drawPath(cloth);
}

} // namespace qm
