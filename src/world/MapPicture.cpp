#include "world/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <QPainter>
#include <QPainterPath>

#include "platform/Log.h"
#include "platform/Noise.h"
#include "platform/Random.h"

namespace qm {

namespace {

constexpr int PW = 1920;
constexpr int PH = 1080;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Drawing helpers

QColor lineOf(const QColor &c)
{
    return c.darker(260);
}

QPen outline(const QColor &fill, double w = 3.5)
{
    return QPen(lineOf(fill), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void fillShape(QPainter &p, const QPainterPath &path, const QColor &fill, double w = 3.5)
{
    p.setPen(w > 0 ? outline(fill, w) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void fillPoly(QPainter &p, const QPolygonF &poly, const QColor &fill, double w = 3.5)
{
    p.setPen(w > 0 ? outline(fill, w) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(poly);
}

void fillRect(QPainter &p, const QRectF &r, const QColor &fill, double w = 3.5, double radius = 0)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    fillShape(p, path, fill, w);
}

void fillEllipse(QPainter &p, const QPointF &c, double rx, double ry, const QColor &fill, double w = 3.5)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    fillShape(p, path, fill, w);
}

// Soft drop shadow thrown down and to the right, as by a high afternoon sun.
void shadowRect(QPainter &p, const QRectF &r, double radius = 6)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 10, 70));
    p.drawRoundedRect(r.translated(10, 8), radius, radius);
}

void shadowEllipse(QPainter &p, const QPointF &c, double rx, double ry)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 10, 70));
    p.drawEllipse(c + QPointF(8, 7), rx, ry);
}

// A smooth curve through the points (Catmull-Rom turned into cubic Béziers).
QPainterPath smoothPath(const std::vector<QPointF> &pts)
{
    QPainterPath path;
    if (pts.empty())
        return path;
    path.moveTo(pts[0]);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const QPointF p0 = pts[i == 0 ? 0 : i - 1];
        const QPointF p1 = pts[i];
        const QPointF p2 = pts[i + 1];
        const QPointF p3 = pts[std::min(i + 2, pts.size() - 1)];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    return path;
}

// A roof: its colour with tile rows, or under snow a white cap that leaves the eave showing.
void roof(QPainter &p, const QPolygonF &poly, const QColor &c, bool snow)
{
    fillPoly(p, poly, c);
    const QRectF b = poly.boundingRect();
    p.save();
    QPainterPath clip;
    clip.addPolygon(poly);
    p.setClipPath(clip);
    if (snow) {
        QPainterPath cap;
        const double bottom = b.top() + b.height() * 0.78;
        cap.moveTo(b.left() - 4, b.top() - 4);
        cap.lineTo(b.right() + 4, b.top() - 4);
        cap.lineTo(b.right() + 4, bottom);
        const int waves = std::max(2, int(b.width() / 26));
        const double step = (b.width() + 8) / waves;
        for (int i = 0; i < waves; ++i) {
            const double x0 = b.right() + 4 - i * step;
            cap.quadTo(x0 - step / 2, bottom + 9, x0 - step, bottom);
        }
        cap.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf6, 0xfa, 0xff));
        p.drawPath(cap);
        p.setBrush(QColor(0xc9, 0xdc, 0xee));
        p.drawRect(QRectF(b.left(), b.top(), b.width(), 5));
    } else {
        p.setPen(QPen(c.darker(125), 2));
        for (double y = b.top() + 11; y < b.bottom() - 3; y += 11)
            p.drawLine(QPointF(b.left(), y), QPointF(b.right(), y));
        p.setPen(QPen(c.lighter(135), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(b.left() + 10, b.top() + 4), QPointF(b.right() - 10, b.top() + 4));
    }
    p.restore();
    p.setPen(outline(c));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(poly);
}

void window(QPainter &p, const QRectF &r, bool lit = false)
{
    fillRect(p, r, QColor(0xf4, 0xee, 0xdc), 2.5, 2);
    const QRectF g = r.adjusted(3, 3, -3, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? QColor(0xff, 0xd8, 0x6a) : QColor(0x7e, 0xc8, 0xf0));
    p.drawRect(g);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRect(QRectF(g.left(), g.top(), g.width() * 0.35, g.height()));
    p.setPen(QPen(QColor(0xf4, 0xee, 0xdc), 2));
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
}

void door(QPainter &p, const QRectF &r, const QColor &c = QColor(0x7a, 0x45, 0x22))
{
    QPainterPath path;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + r.width() / 2);
    path.arcTo(QRectF(r.left(), r.top(), r.width(), r.width()), 180, -180);
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    fillShape(p, path, c, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xc4, 0x30));
    p.drawEllipse(QPointF(r.right() - 6, r.center().y() + 4), 2.5, 2.5);
}

void flag(QPainter &p, const QPointF &base, double h, const QColor &c)
{
    p.setPen(QPen(QColor(0x55, 0x44, 0x33), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, base - QPointF(0, h));
    QPainterPath f;
    const QPointF t = base - QPointF(0, h);
    f.moveTo(t);
    f.cubicTo(t + QPointF(12, -5), t + QPointF(22, 6), t + QPointF(34, 2));
    f.lineTo(t + QPointF(34, 20));
    f.cubicTo(t + QPointF(22, 24), t + QPointF(12, 13), t + QPointF(0, 18));
    f.closeSubpath();
    fillShape(p, f, c, 2.5);
}

void pennants(QPainter &p, const QPointF &a, const QPointF &b, int n)
{
    p.setPen(QPen(QColor(0x55, 0x44, 0x33), 1.5));
    const QPointF mid = (a + b) / 2 + QPointF(0, 10);
    QPainterPath line;
    line.moveTo(a);
    line.quadTo(mid, b);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    static const QColor cols[] = {QColor(0xe8, 0x4a, 0x3c), QColor(0xf4, 0xc4, 0x30),
        QColor(0x3c, 0x8d, 0xe8), QColor(0x52, 0xc0, 0x4a), QColor(0xf0, 0x7c, 0xc8)};
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n;
        const QPointF q = line.pointAtPercent(t);
        QPolygonF tri({q + QPointF(-6, 0), q + QPointF(6, 0), q + QPointF(0, 13)});
        fillPoly(p, tri, cols[i % 5], 1.2);
    }
}

// A fence drawn as a closed rectangle of posts and two rails.
void fence(QPainter &p, const QRectF &r, const QColor &wood, bool snow)
{
    const QColor rail = wood;
    auto side = [&](QPointF a, QPointF b) {
        p.setPen(QPen(lineOf(rail), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.drawLine(a - QPointF(0, 8), b - QPointF(0, 8));
        p.setPen(QPen(rail, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.drawLine(a - QPointF(0, 8), b - QPointF(0, 8));
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        const int posts = std::max(1, int(len / 22));
        for (int i = 0; i <= posts; ++i) {
            const QPointF q = a + (b - a) * (double(i) / posts);
            fillRect(p, QRectF(q.x() - 3, q.y() - 14, 6, 16), rail, 2, 1);
            if (snow) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawEllipse(QPointF(q.x(), q.y() - 14), 4, 2.5);
            }
        }
    };
    side(r.topLeft(), r.topRight());
    side(r.topLeft(), r.bottomLeft());
    side(r.topRight(), r.bottomRight());
    side(r.bottomLeft(), r.bottomRight());
}

// A small horse seen from the side, facing right unless mirrored.
void horse(
    QPainter &p, const QPointF &at, const QColor &coat, const QColor &mane, bool mirror = false, double s = 1)
{
    p.save();
    p.translate(at);
    p.scale(mirror ? -s : s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 10, 60));
    p.drawEllipse(QPointF(0, 14), 18, 4);
    const QPen legPen(lineOf(coat), 4.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(legPen);
    for (double x : {-11.0, -6.0, 8.0, 12.0})
        p.drawLine(QPointF(x, 0), QPointF(x + (x < 0 ? -1 : 1), 13));
    QPainterPath tail;
    tail.moveTo(-14, -4);
    tail.cubicTo(-22, -2, -22, 8, -19, 11);
    p.setPen(QPen(mane, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    QPainterPath body;
    body.addRoundedRect(QRectF(-16, -9, 32, 14), 7, 7);
    QPainterPath neck;
    neck.moveTo(9, -6);
    neck.lineTo(16, -20);
    neck.lineTo(22, -17);
    neck.lineTo(17, -2);
    neck.closeSubpath();
    QPainterPath head;
    head.addRoundedRect(QRectF(15, -23, 15, 8), 4, 4);
    fillShape(p, body.united(neck).united(head), coat, 2);
    p.setPen(QPen(mane, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, -9), QPointF(16, -20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x18, 0x10));
    p.drawEllipse(QPointF(22, -20), 1.6, 1.6);
    p.restore();
}

void deciduousTree(QPainter &p, const QPointF &c, double r, const QColor &leaf, bool snow)
{
    shadowEllipse(p, c + QPointF(0, r * 0.35), r, r * 0.8);
    fillRect(p, QRectF(c.x() - r * 0.16, c.y(), r * 0.32, r * 0.75), QColor(0x8a, 0x5a, 0x32), 2.5, 2);
    const QColor body = snow ? QColor(0xea, 0xf2, 0xfb) : leaf;
    // Three puffs: outlined together first, then filled, so only the outer edge shows.
    const QPointF puffs[]
        = {c + QPointF(-r * 0.45, -r * 0.05), c + QPointF(r * 0.45, -r * 0.05), c + QPointF(0, -r * 0.45)};
    const QSizeF radii[] = {{r * 0.62, r * 0.55}, {r * 0.62, r * 0.55}, {r * 0.7, r * 0.62}};
    p.setPen(Qt::NoPen);
    p.setBrush(lineOf(snow ? QColor(0x90, 0xa8, 0xc4) : leaf));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(puffs[i], radii[i].width() + 1.5, radii[i].height() + 1.5);
    p.setBrush(body);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(puffs[i], radii[i].width() - 1.5, radii[i].height() - 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(snow ? QColor(255, 255, 255) : leaf.lighter(128));
    p.drawEllipse(c + QPointF(-r * 0.2, -r * 0.6), r * 0.32, r * 0.22);
    if (!snow) {
        p.setBrush(leaf.darker(118));
        p.drawEllipse(c + QPointF(r * 0.3, r * 0.15), r * 0.3, r * 0.2);
    } else {
        p.setBrush(QColor(0xc6, 0xd8, 0xec));
        p.drawEllipse(c + QPointF(r * 0.3, r * 0.18), r * 0.32, r * 0.18);
    }
}

void pineTree(QPainter &p, const QPointF &c, double r, const QColor &leaf, bool snow)
{
    shadowEllipse(p, c + QPointF(0, r * 0.9), r * 0.7, r * 0.3);
    fillRect(
        p, QRectF(c.x() - r * 0.12, c.y() + r * 0.5, r * 0.24, r * 0.45), QColor(0x7a, 0x4a, 0x2a), 2.5, 2);
    for (int i = 0; i < 3; ++i) {
        const double w = r * (1.0 - i * 0.24);
        const double top = c.y() - r * 1.25 + i * r * 0.5;
        const double bottom = c.y() + r * 0.6 - (2 - i) * r * 0.05 - i * r * 0.25;
        QPolygonF tri({QPointF(c.x() - w, bottom), QPointF(c.x() + w, bottom), QPointF(c.x(), top)});
        const QColor tier = leaf.lighter(100 + i * 8);
        fillPoly(p, tri, tier, 3);
        if (snow) {
            QPolygonF cap({QPointF(c.x() - w * 0.45, top + (bottom - top) * 0.5),
                QPointF(c.x() + w * 0.45, top + (bottom - top) * 0.5), QPointF(c.x(), top + 2)});
            fillPoly(p, cap, QColor(0xf6, 0xfa, 0xff), 0);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf6, 0xfa, 0xff));
            p.drawEllipse(QPointF(c.x() - w * 0.55, bottom - 3), w * 0.28, 4);
            p.drawEllipse(QPointF(c.x() + w * 0.5, bottom - 3), w * 0.25, 4);
        }
    }
}

void smoke(QPainter &p, const QPointF &from)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(235, 235, 240, 190 - i * 35));
        p.drawEllipse(from + QPointF(6 + i * 9, -10 - i * 14), 8 + i * 3, 7 + i * 3);
    }
}

// ---------------------------------------------------------------------------------------------
// The buildings, each in its own place's local coordinates

using SpriteFn = std::function<void(QPainter &, QSizeF, bool snow)>;

void drawStables(QPainter &p, QSizeF, bool snow)
{
    const QColor red(0xc9, 0x3f, 0x35), white(0xf7, 0xf1, 0xe4), roofC(0x6e, 0x3b, 0x2a);
    shadowRect(p, QRectF(20, 70, 230, 120));
    // Side wing.
    fillRect(p, QRectF(180, 100, 66, 86), red.darker(108));
    roof(p, QPolygonF({QPointF(176, 102), QPointF(250, 102), QPointF(244, 80), QPointF(186, 80)}), roofC,
        snow);
    window(p, QRectF(200, 122, 28, 24));
    // Barn, gable end to the front.
    QPolygonF front({QPointF(30, 186), QPointF(30, 96), QPointF(66, 58), QPointF(110, 38), QPointF(154, 58),
        QPointF(190, 96), QPointF(190, 186)});
    fillPoly(p, front, red);
    p.save();
    QPainterPath clip;
    clip.addPolygon(front);
    p.setClipPath(clip);
    p.setPen(QPen(red.darker(118), 2));
    for (double x = 42; x < 190; x += 12)
        p.drawLine(QPointF(x, 40), QPointF(x, 186));
    p.restore();
    p.setPen(outline(red));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(front);
    // Roof edge along the gambrel.
    QPolygonF eave({QPointF(20, 102), QPointF(62, 56), QPointF(110, 30), QPointF(158, 56), QPointF(200, 102),
        QPointF(190, 108), QPointF(154, 68), QPointF(110, 46), QPointF(66, 68), QPointF(30, 108)});
    fillPoly(p, eave, snow ? QColor(0xf6, 0xfa, 0xff) : roofC);
    // Big doors with their white cross frame.
    const QRectF d(70, 118, 80, 68);
    fillRect(p, d, red.darker(130));
    p.setPen(QPen(white, 5, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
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
    horse(p, QPointF(104, 12), QColor(0x3a, 0x3a, 0x3a), QColor(0x3a, 0x3a, 0x3a), false, 0.45);
    // Hay bales by the door.
    for (QPointF b : {QPointF(38, 166), QPointF(152, 170)}) {
        fillRect(p, QRectF(b.x(), b.y(), 26, 18), QColor(0xf0, 0xc8, 0x52), 2.5, 4);
        p.setPen(QPen(QColor(0xc0, 0x90, 0x30), 1.5));
        p.drawLine(b + QPointF(9, 1), b + QPointF(9, 17));
        p.drawLine(b + QPointF(17, 1), b + QPointF(17, 17));
        if (snow) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(b.x() - 1, b.y() - 3, 28, 7), 3, 3);
        }
    }
}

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
    heart.moveTo(h + QPointF(0, 10));
    heart.cubicTo(h + QPointF(-16, -2), h + QPointF(-8, -14), h + QPointF(0, -5));
    heart.cubicTo(h + QPointF(8, -14), h + QPointF(16, -2), h + QPointF(0, 10));
    fillShape(p, heart, QColor(0xf0, 0x5a, 0x8c), 2.5);
}

void drawMarket(QPainter &p, QSizeF, bool snow)
{
    struct Stall
    {
        QPointF at;
        QColor a, b;
        QColor goods;
    };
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
        for (int i = 0; i < 5; ++i) {
            const double x0 = 82 - i * 16.4;
            aw.quadTo(o + QPointF(x0 - 8.2, 32), o + QPointF(x0 - 16.4, 22));
        }
        aw.closeSubpath();
        p.save();
        p.setClipPath(aw);
        p.fillRect(QRectF(o.x() - 2, o.y() - 2, 86, 36), s.a);
        for (int i = 0; i < 5; i += 2)
            p.fillRect(QRectF(o.x() + i * 16.4, o.y() - 2, 16.4, 36), s.b);
        if (snow)
            p.fillRect(QRectF(o.x() - 2, o.y() - 2, 86, 10), QColor(0xf6, 0xfa, 0xff));
        p.restore();
        p.setPen(outline(s.a, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(aw);
    }
    // Crates and a barrel.
    fillRect(p, QRectF(236, 118, 26, 22), QColor(0xc8, 0x8a, 0x4a), 2.5, 2);
    fillRect(p, QRectF(240, 98, 22, 20), QColor(0xb8, 0x7a, 0x3a), 2.5, 2);
    fillEllipse(p, QPointF(22, 128), 12, 14, QColor(0x9a, 0x5a, 0x2e), 2.5);
}

void drawShop(QPainter &p, QSizeF, bool snow)
{
    const QColor wall(0xf6, 0xd7, 0x8a), roofC(0x2f, 0x9a, 0x8a);
    shadowRect(p, QRectF(10, 40, 136, 104));
    fillRect(p, QRectF(12, 62, 126, 82), wall);
    roof(p, QPolygonF({QPointF(2, 66), QPointF(148, 66), QPointF(134, 18), QPointF(16, 18)}), roofC, snow);
    // Display window and door.
    fillRect(p, QRectF(20, 94, 62, 40), QColor(0x7e, 0xc8, 0xf0), 3, 2);
    p.setPen(Qt::NoPen);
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
    shoe.arcMoveTo(QRectF(70, 40, 28, 30), 200);
    shoe.arcTo(QRectF(70, 40, 28, 30), 200, -220);
    p.setPen(QPen(QColor(0x30, 0x30, 0x36), 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shoe);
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
    QPolygonF liquid({QPointF(50, 170), QPointF(74, 170), QPointF(78, 178), QPointF(46, 178)});
    fillPoly(p, liquid, QColor(0x5a, 0xe0, 0x6a), 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0xf0, 0x9a));
    p.drawEllipse(QPointF(60, 162), 3, 3);
    p.drawEllipse(QPointF(66, 154), 2, 2);
}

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
    door(p, QRectF(118, 168, 24, 36), QColor(0x7a, 0x3a, 0x22));
    for (int i = 0; i < 3; ++i)
        fillRect(p, QRectF(80 - i * 6, 204 + i * 8, 100 + i * 12, 8), stone.darker(112 + i * 6), 2.5);
    flag(p, QPointF(22, 88), 62, QColor(0xe8, 0x4a, 0x3c));
    flag(p, QPointF(232, 88), 62, QColor(0x3c, 0x8d, 0xe8));
}

void drawAirport(QPainter &p, QSizeF size, bool snow)
{
    // Runway along the bottom of the place.
    const QRectF rw(20, 128, size.width() - 40, 50);
    shadowRect(p, rw, 10);
    fillRect(p, rw, snow ? QColor(0x8a, 0x90, 0x9a) : QColor(0x5a, 0x5e, 0x68), 3.5, 10);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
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
    p.translate(250, 104);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 10, 60));
    p.drawEllipse(QPointF(6, 10), 46, 8);
    QPolygonF wing({QPointF(-12, -2), QPointF(12, -2), QPointF(2, -34), QPointF(-6, -34)});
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
    for (int i = 0; i < 4; ++i) {
        fillRect(p, cards[i], QColor(0xfb, 0xf8, 0xee), 1.8);
        p.setPen(QPen(QColor(0x9a, 0x90, 0x80), 1.5));
        for (double y = cards[i].top() + 7; y < cards[i].bottom() - 3; y += 5)
            p.drawLine(QPointF(cards[i].left() + 4, y), QPointF(cards[i].right() - 4, y));
        fillEllipse(p, QPointF(cards[i].center().x(), cards[i].top() + 1), 3, 3, pins[i], 1.2);
    }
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
    fillEllipse(p, c, rx - half, ry - half, infield, 3.5);
    // Mown stripes on the infield.
    p.save();
    QPainterPath in;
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
    if (!snow)
        for (double x = stand.left() - 10; x < stand.right() + 10; x += 40)
            p.fillRect(QRectF(x, stand.top() - 8, 20, 40), Qt::white);
    p.restore();
    p.setPen(outline(QColor(0xe8, 0x4a, 0x3c)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(canopy);
    pennants(p, QPointF(stand.left() - 4, stand.top() - 4), QPointF(stand.center().x(), stand.top() - 30), 7);
    pennants(
        p, QPointF(stand.center().x(), stand.top() - 30), QPointF(stand.right() + 4, stand.top() - 4), 7);
    flag(p, QPointF(stand.center().x(), stand.top() - 4), 50, QColor(0xf4, 0xb7, 0x31));
}

struct PlaceArt
{
    MapPicture::Place place;
    SpriteFn draw;
};

const std::vector<PlaceArt> &placeArt()
{
    static const std::vector<PlaceArt> art = {
        {{"Races", "Races", QRectF(1330, 290, 580, 640), QPointF(1620, 560)}, drawRaces},
        {{"RaceList", "Race List", QRectF(1228, 600, 106, 116), QPointF(1281, 726)}, drawRaceList},
        {{"VuruZuRidav", "Vuru zu Ridav", QRectF(1385, 56, 240, 210), QPointF(1505, 274)}, drawHallOfFame},
        {{"CityHall", "City Hall", QRectF(700, 72, 260, 240), QPointF(830, 318)}, drawCityHall},
        {{"ScienceLab", "Science Lab", QRectF(330, 96, 210, 200), QPointF(435, 302)}, drawScienceLab},
        {{"Shop", "Shop", QRectF(955, 250, 160, 150), QPointF(1030, 404)}, drawShop},
        {{"Blacksmith", "Blacksmith", QRectF(540, 392, 170, 160), QPointF(625, 560)}, drawBlacksmith},
        {{"Stables", "Stables", QRectF(150, 330, 260, 200), QPointF(270, 536)}, drawStables},
        {{"Market", "Market", QRectF(650, 650, 270, 160), QPointF(785, 818)}, drawMarket},
        {{"StudFarm", "Stud Farm", QRectF(330, 640, 240, 180), QPointF(440, 826)}, drawStudFarm},
        {{"Airport", "Airport", QRectF(40, 862, 640, 186), QPointF(420, 1014)}, drawAirport},
    };
    return art;
}

// ---------------------------------------------------------------------------------------------
// Ground, water, roads and trees

const std::vector<std::vector<QPointF>> &roads()
{
    static const std::vector<std::vector<QPointF>> r = {
        {{830, 460}, {1000, 466}, {1150, 478}, {1260, 520}, {1350, 560}},
        {{830, 460}, {830, 300}},
        {{890, 436}, {960, 404}, {1030, 380}},
        {{830, 460}, {700, 530}, {520, 590}, {360, 570}, {280, 520}},
        {{770, 410}, {610, 340}, {440, 280}},
        {{830, 460}, {800, 560}, {790, 660}},
        {{520, 590}, {470, 700}, {420, 800}, {320, 880}, {290, 950}},
        {{1250, 516}, {1290, 400}, {1400, 300}, {1505, 250}},
        {{1270, 526}, {1281, 640}},
    };
    return r;
}

const std::vector<QPointF> &river()
{
    static const std::vector<QPointF> r
        = {{1200, -20}, {1150, 250}, {1190, 480}, {1210, 640}, {1150, 850}, {1180, 1100}};
    return r;
}

constexpr QPointF kPlaza(830, 460);
constexpr QPointF kSnowmen[] = {{960, 560}, {1290, 840}};
constexpr double kPlazaR = 84;
const QRectF kPaddock(48, 370, 96, 140);

void drawGround(QPainter &p, bool snow)
{
    // Mottled meadow (or snow field) from gradient noise at a quarter scale, smoothed up.
    GradientNoise noise(snow ? 1212u : 77u);
    QImage small(PW / 4, PH / 4, QImage::Format_RGB32);
    const QColor a = snow ? QColor(0xf4, 0xf8, 0xfd) : QColor(0x7a, 0xc9, 0x4e);
    const QColor b = snow ? QColor(0xd6, 0xe4, 0xf2) : QColor(0x5a, 0xa8, 0x3c);
    for (int y = 0; y < small.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(small.scanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            const float n = noise.fractal(x / 38.0f, y / 38.0f, 4);
            const float t = std::clamp(0.5f + n * 0.9f, 0.0f, 1.0f);
            line[x] = qRgb(int(a.red() + (b.red() - a.red()) * t),
                int(a.green() + (b.green() - a.green()) * t), int(a.blue() + (b.blue() - a.blue()) * t));
        }
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, PW, PH), small);
    p.restore();
    // Tufts and flowers, or sparkles on the snow.
    MT19937 rng(snow ? 9u : 5u);
    for (int i = 0; i < 1400; ++i) {
        const QPointF q(rng.MT_rand(0, PW), rng.MT_rand(0, PH));
        if (snow) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xc4, 0xd6, 0xea));
            p.drawEllipse(q, 3, 1.5);
        } else {
            p.setPen(QPen(QColor(0x3e, 0x88, 0x2a), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(q, q + QPointF(-3, -6));
            p.drawLine(q, q + QPointF(0, -8));
            p.drawLine(q, q + QPointF(3, -6));
        }
    }
    if (!snow) {
        const QColor petals[] = {QColor(0xff, 0xf0, 0x6a), QColor(0xff, 0xff, 0xff), QColor(0xff, 0x8a, 0xb8),
            QColor(0xb8, 0x8a, 0xff)};
        for (int i = 0; i < 160; ++i) {
            const QPointF q(rng.MT_rand(0, PW), rng.MT_rand(0, PH));
            const QColor col = petals[rng.MT_rand(0, 3)];
            p.setPen(Qt::NoPen);
            for (int k = 0; k < 5; ++k) {
                const QPointF d(rng.MT_rand(-12, 12), rng.MT_rand(-8, 8));
                p.setBrush(col);
                p.drawEllipse(q + d, 2.8, 2.8);
                p.setBrush(QColor(0xf0, 0xa0, 0x20));
                p.drawEllipse(q + d, 1, 1);
            }
        }
    }
}

void drawRiver(QPainter &p, bool snow)
{
    const QPainterPath path = smoothPath(river());
    auto stroke = [&](const QColor &c, double w) {
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    if (snow) {
        stroke(QColor(0x9a, 0xb8, 0xd4), 82);
        stroke(QColor(0xbf, 0xe3, 0xf5), 70);
        stroke(QColor(0xd8, 0xf0, 0xfb), 34);
        p.setPen(QPen(Qt::white, 2));
        for (double t = 0.05; t < 1; t += 0.06) {
            const QPointF q = path.pointAtPercent(t);
            p.drawLine(q + QPointF(-14, -4), q + QPointF(4, 3));
            p.drawLine(q + QPointF(4, 3), q + QPointF(12, -6));
        }
    } else {
        stroke(QColor(0xe8, 0xd2, 0x98), 92);
        stroke(QColor(0x2e, 0x8c, 0xc8), 70);
        stroke(QColor(0x46, 0xa8, 0xe4), 52);
        QPen hl(QColor(255, 255, 255, 150), 3, Qt::DashLine, Qt::RoundCap);
        hl.setDashPattern({4, 9});
        p.setPen(hl);
        p.drawPath(path.translated(-12, 0));
        p.drawPath(path.translated(10, 4));
    }
}

void drawRoads(QPainter &p, bool snow)
{
    const QColor edge = snow ? QColor(0xb0, 0xa8, 0x9c) : QColor(0xb8, 0x8e, 0x54);
    const QColor top = snow ? QColor(0xe4, 0xde, 0xd4) : QColor(0xee, 0xd3, 0x96);
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto &r : roads()) {
            p.setPen(QPen(pass ? top : edge, pass ? 30 : 40, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(smoothPath(r));
        }
    }
    // Cobbled plaza.
    fillEllipse(p, kPlaza, kPlazaR + 6, kPlazaR * 0.8 + 6, edge, 0);
    fillEllipse(
        p, kPlaza, kPlazaR, kPlazaR * 0.8, snow ? QColor(0xea, 0xe6, 0xe0) : QColor(0xe2, 0xc8, 0x92), 0);
    p.setPen(QPen(edge, 1.5));
    p.setBrush(Qt::NoBrush);
    for (double r = 20; r < kPlazaR; r += 16)
        p.drawEllipse(kPlaza, r, r * 0.8);
}

void drawBridge(QPainter &p, bool snow)
{
    p.save();
    p.translate(1170, 476);
    p.rotate(6);
    shadowRect(p, QRectF(-56, -24, 112, 48), 4);
    fillRect(p, QRectF(-56, -22, 112, 44), QColor(0xb0, 0x74, 0x3e), 3);
    p.setPen(QPen(QColor(0x8a, 0x54, 0x2a), 2));
    for (double x = -50; x < 56; x += 10)
        p.drawLine(QPointF(x, -20), QPointF(x, 20));
    for (double y : {-24.0, 24.0}) {
        fillRect(p, QRectF(-60, y - 4, 120, 8), QColor(0x8a, 0x54, 0x2a), 2.5, 3);
        if (snow) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(-60, y - 6, 120, 5), 2, 2);
        }
    }
    p.restore();
}

void drawPlazaCentre(QPainter &p, bool snow)
{
    if (!snow) {
        fillEllipse(p, kPlaza, 36, 28, QColor(0xc8, 0xc8, 0xd0), 3);
        fillEllipse(p, kPlaza, 28, 21, QColor(0x46, 0xa8, 0xe4), 0);
        fillRect(p, QRectF(kPlaza.x() - 5, kPlaza.y() - 26, 10, 26), QColor(0xd8, 0xd8, 0xe0), 2.5, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3;
            p.drawEllipse(
                kPlaza + QPointF(std::cos(a) * 14, std::sin(a) * 10 - 22 + std::abs(std::sin(a)) * 10), 3, 3);
        }
        return;
    }
    // Winter: the frozen fountain gives way to the town's tree with lights and a star.
    fillEllipse(p, kPlaza + QPointF(0, 10), 36, 28, QColor(0xc8, 0xc8, 0xd0), 3);
    fillEllipse(p, kPlaza + QPointF(0, 10), 28, 21, QColor(0xcf, 0xec, 0xfa), 0);
    pineTree(p, kPlaza + QPointF(0, -24), 40, QColor(0x2a, 0x7a, 0x3a), false);
    const QColor lights[] = {QColor(0xff, 0x4a, 0x3a), QColor(0xff, 0xd8, 0x40), QColor(0x4a, 0xa8, 0xff),
        QColor(0xff, 0x8a, 0xd8)};
    MT19937 rng(24);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 22; ++i) {
        const double t = rng.MT_rand(0, 100) / 100.0;
        const double y = -70 + t * 86;
        const double half = 8 + t * 30;
        const QPointF q = kPlaza + QPointF(rng.MT_rand(-100, 100) / 100.0 * half, y);
        p.setBrush(lights[i % 4]);
        p.drawEllipse(q, 3.5, 3.5);
    }
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 ? 6 : 14;
        star << kPlaza + QPointF(0, -76) + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    fillPoly(p, star, QColor(0xff, 0xd8, 0x40), 2.5);
}

void drawSnowman(QPainter &p, const QPointF &at)
{
    shadowEllipse(p, at + QPointF(0, 18), 20, 8);
    fillEllipse(p, at + QPointF(0, 6), 20, 18, QColor(0xfb, 0xfd, 0xff), 3);
    fillEllipse(p, at + QPointF(0, -20), 13, 12, QColor(0xfb, 0xfd, 0xff), 3);
    fillRect(p, QRectF(at.x() - 11, at.y() - 44, 22, 14), QColor(0x2a, 0x2a, 0x34), 2.5, 2);
    fillRect(p, QRectF(at.x() - 15, at.y() - 32, 30, 4), QColor(0x2a, 0x2a, 0x34), 2, 1);
    QPolygonF nose({at + QPointF(0, -20), at + QPointF(12, -18), at + QPointF(0, -16)});
    fillPoly(p, nose, QColor(0xf2, 0x8a, 0x2a), 1.2);
    fillRect(p, QRectF(at.x() - 13, at.y() - 10, 26, 5), QColor(0xe8, 0x4a, 0x3c), 1.5, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x22, 0x22));
    p.drawEllipse(at + QPointF(-4, -23), 1.8, 1.8);
    p.drawEllipse(at + QPointF(4, -23), 1.8, 1.8);
}

// Where nothing may grow: roads, water, the plaza, every place and the paddock.
QImage blockedMask()
{
    constexpr int k = 4;
    QImage m(PW / k, PH / k, QImage::Format_Grayscale8);
    m.fill(0);
    QPainter p(&m);
    p.scale(1.0 / k, 1.0 / k);
    const QColor block(255, 255, 255);
    p.setPen(QPen(block, 84, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto &r : roads())
        p.drawPath(smoothPath(r));
    p.setPen(QPen(block, 150, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(smoothPath(river()));
    p.setPen(Qt::NoPen);
    p.setBrush(block);
    p.drawEllipse(kPlaza, kPlazaR + 40, kPlazaR + 30);
    for (const PlaceArt &a : placeArt())
        p.drawRect(a.place.area.adjusted(-26, -34, 26, 46));
    p.drawRect(kPaddock.adjusted(-30, -30, 30, 30));
    for (const QPointF &at : kSnowmen)
        p.drawEllipse(at, 50, 60);
    p.end();
    return m;
}

void drawTrees(QPainter &p, bool snow)
{
    const QImage mask = blockedMask();
    auto free = [&](QPointF q) {
        const int x = int(q.x() / 4), y = int(q.y() / 4);
        if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height())
            return true;
        return qGray(mask.pixel(x, y)) < 128;
    };
    struct Tree
    {
        QPointF at;
        double r;
        bool pine;
        QColor leaf;
    };
    std::vector<Tree> trees;
    const QColor leaves[] = {QColor(0x3f, 0x9a, 0x3a), QColor(0x2f, 0x86, 0x3a), QColor(0x5a, 0xb0, 0x3a),
        QColor(0x4a, 0xa0, 0x52)};
    MT19937 rng(31);
    // A dense belt along the edges frames the town, then scattered trees inside.
    for (int i = 0; i < 900 && trees.size() < 420; ++i) {
        QPointF q;
        const int side = rng.MT_rand(0, 3);
        const int depth = rng.MT_rand(-10, 70);
        const int along = rng.MT_rand(0, side < 2 ? PW : PH);
        q = side == 0   ? QPointF(along, depth)
            : side == 1 ? QPointF(along, PH - depth)
            : side == 2 ? QPointF(depth, along)
                        : QPointF(PW - depth, along);
        if (!free(q))
            continue;
        trees.push_back({q, double(rng.MT_rand(22, 34)), rng.MT_rand(0, 2) == 0, leaves[rng.MT_rand(0, 3)]});
    }
    for (int i = 0; i < 1400 && trees.size() < 560; ++i) {
        const QPointF q(rng.MT_rand(60, PW - 60), rng.MT_rand(60, PH - 60));
        if (!free(q))
            continue;
        bool crowded = false;
        for (const Tree &t : trees)
            if (std::hypot(t.at.x() - q.x(), t.at.y() - q.y()) < 46) {
                crowded = true;
                break;
            }
        if (crowded)
            continue;
        trees.push_back({q, double(rng.MT_rand(18, 28)), rng.MT_rand(0, 3) == 0, leaves[rng.MT_rand(0, 3)]});
    }
    // Back to front so lower trees overlap the ones behind them.
    std::sort(trees.begin(), trees.end(), [](const Tree &a, const Tree &b) { return a.at.y() < b.at.y(); });
    for (const Tree &t : trees) {
        if (t.pine)
            pineTree(p, t.at, t.r, t.leaf.darker(115), snow);
        else
            deciduousTree(p, t.at, t.r, t.leaf, snow);
    }
}

void drawPaddock(QPainter &p, bool snow)
{
    p.setPen(Qt::NoPen);
    p.setBrush(snow ? QColor(0xe6, 0xef, 0xf8) : QColor(0x9a, 0xd8, 0x62));
    p.drawRoundedRect(kPaddock.adjusted(-4, -6, 4, 4), 8, 8);
    fence(p, kPaddock, QColor(0xa8, 0x6c, 0x3a), snow);
    horse(p, kPaddock.center() + QPointF(-8, -20), QColor(0x2a, 0x22, 0x1e), QColor(0x14, 0x10, 0x0c), false,
        0.9);
    horse(
        p, kPaddock.center() + QPointF(6, 34), QColor(0xc8, 0x7a, 0x3a), QColor(0xf2, 0xe6, 0xc8), true, 0.9);
}

void drawSnowfall(QPainter &p)
{
    MT19937 rng(1225);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 700; ++i) {
        const QPointF q(rng.MT_rand(0, PW), rng.MT_rand(0, PH));
        const double r = rng.MT_rand(10, 30) / 10.0;
        p.setBrush(QColor(255, 255, 255, rng.MT_rand(150, 230)));
        p.drawEllipse(q, r, r);
    }
}

QImage makeBase(bool snow)
{
    QImage img(PW, PH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawGround(p, snow);
    drawRiver(p, snow);
    drawRoads(p, snow);
    drawBridge(p, snow);
    drawPaddock(p, snow);
    drawPlazaCentre(p, snow);
    if (snow)
        for (const QPointF &at : kSnowmen)
            drawSnowman(p, at);
    drawTrees(p, snow);
    p.end();
    return img;
}

// A closed place: faded to grey so the player can see it is there but not ready.
QImage greyed(const QImage &src)
{
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            if (!a)
                continue;
            const int g = qGray(c);
            const int v = 70 + g * 60 / 100;
            line[x] = qRgba(v, v, std::min(255, v + 8), a * 85 / 100);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A small, heavily blurred copy for the surround: two box-blur passes each way.
QImage softened(const QImage &src)
{
    QImage img = src.scaled(192, 108, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height(), r = 5;
    std::vector<QRgb> line(size_t(std::max(w, h)));
    auto blurLine = [&](auto get, auto set, int n) {
        for (int i = 0; i < n; ++i)
            line[size_t(i)] = get(i);
        for (int i = 0; i < n; ++i) {
            int sr = 0, sg = 0, sb = 0, cnt = 0;
            for (int k = std::max(0, i - r); k <= std::min(n - 1, i + r); ++k, ++cnt) {
                sr += qRed(line[size_t(k)]);
                sg += qGreen(line[size_t(k)]);
                sb += qBlue(line[size_t(k)]);
            }
            set(i, qRgb(sr / cnt, sg / cnt, sb / cnt));
        }
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            blurLine([&](int i) { return row[i]; }, [&](int i, QRgb c) { row[i] = c; }, w);
        }
        for (int x = 0; x < w; ++x)
            blurLine(
                [&](int i) { return img.pixel(x, i); }, [&](int i, QRgb c) { img.setPixel(x, i, c); }, h);
    }
    return img;
}

const PlaceArt *findArt(const QString &key)
{
    for (const PlaceArt &a : placeArt())
        if (a.place.key == key)
            return &a;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------

MapPicture::MapPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
}

QSizeF MapPicture::PictureSize()
{
    return QSizeF(PW, PH);
}

const std::vector<MapPicture::Place> &MapPicture::Places()
{
    static const std::vector<Place> places = [] {
        std::vector<Place> out;
        for (const PlaceArt &a : placeArt())
            out.push_back(a.place);
        return out;
    }();
    return places;
}

const MapPicture::Place *MapPicture::FindPlace(const QString &key)
{
    const PlaceArt *a = findArt(key);
    return a ? &a->place : nullptr;
}

const QImage &MapPicture::Base(bool december)
{
    static QImage cache[2];
    QImage &img = cache[december ? 1 : 0];
    if (img.isNull()) {
        qCDebug(lcWorld) << "map: drawing the town" << (december ? "under snow" : "");
        img = makeBase(december);
    }
    return img;
}

const QImage &MapPicture::PlaceSprite(const QString &key, bool december, bool closed)
{
    static std::map<QString, QImage> cache;
    static const QImage none;
    const PlaceArt *a = findArt(key);
    if (!a)
        return none;
    const QString id = key + (december ? "/snow" : "/green") + (closed ? "/closed" : "/open");
    auto it = cache.find(id);
    if (it != cache.end())
        return it->second;
    QImage img;
    if (closed) {
        img = greyed(PlaceSprite(key, december, false));
    } else {
        const QSizeF s = a->place.area.size();
        // Room around the area for shadows, smoke and flags that spill over its edges.
        img = QImage(int(s.width()) + 80, int(s.height()) + 80, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(40, 40);
        a->draw(p, s, december);
        p.end();
    }
    return cache.emplace(id, std::move(img)).first->second;
}

QImage MapPicture::Render(bool december, const QStringList &openPlaces)
{
    QImage img = Base(december).copy();
    QPainter p(&img);
    for (const PlaceArt &a : placeArt()) {
        const bool closed = !openPlaces.contains(a.place.key);
        p.drawImage(a.place.area.topLeft() - QPointF(40, 40), PlaceSprite(a.place.key, december, closed));
    }
    if (december) {
        p.setRenderHint(QPainter::Antialiasing);
        drawSnowfall(p);
    }
    p.end();
    return img;
}

void MapPicture::setPictureRect(const QRectF &r)
{
    if (m_pictureRect == r)
        return;
    m_pictureRect = r;
    emit pictureRectChanged();
    update();
}

void MapPicture::setDecember(bool d)
{
    if (m_december == d)
        return;
    m_december = d;
    m_dirty = true;
    emit decemberChanged();
    update();
}

void MapPicture::setOpenPlaces(const QStringList &open)
{
    if (m_open == open)
        return;
    m_open = open;
    m_dirty = true;
    emit openPlacesChanged();
    update();
}

void MapPicture::paint(QPainter *painter)
{
    if (m_dirty) {
        m_picture = Render(m_december, m_open);
        m_blurred = softened(m_picture);
        m_dirty = false;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF all = boundingRect();
    const QRectF pic = m_pictureRect.isEmpty() ? all : m_pictureRect;
    if (!pic.contains(all)) {
        // Cover the whole item around the picture's centre, then dim it.
        const double s = std::max(all.width() / pic.width(), all.height() / pic.height());
        QRectF cover(0, 0, pic.width() * s, pic.height() * s);
        cover.moveCenter(pic.center());
        painter->drawImage(cover, m_blurred);
        painter->fillRect(all, QColor(10, 24, 12, m_december ? 90 : 120));
        // A soft drop shadow lifts the town off its surround.
        painter->setBrush(Qt::NoBrush);
        for (int i = 1; i <= 10; ++i) {
            painter->setPen(QPen(QColor(0, 0, 0, 26 - 2 * i), 1));
            painter->drawRect(pic.adjusted(-i, -i, i - 1, i - 1));
        }
    }
    painter->drawImage(pic, m_picture);
}

} // namespace qm
