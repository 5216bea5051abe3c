/*
 * Supplies the drawing vocabulary for the town: filled shapes, shadows, roofs, openings, fences,
 * horses, trees and smoke, plus two treatments of finished images. Most shapes pass through
 * fillShape or fillPoly, which derive the outline from the fill colour so that everything shares
 * one look. Later strokes cover earlier ones, so the helpers work from shadow to body to
 * highlights. They leave their own pen and brush on the painter, and a caller has to set both
 * before drawing anything itself. PlaceSprite uses greyed for closed places, and MapPicture's
 * paint uses softened for the surround.
 */
#include "world/MapPictureArt.h"

#include <algorithm>
#include <cmath>

namespace qm::mapart {

QColor lineOf(const QColor &c)
{
    // A factor of 260 divides the HSV value by 2.6 and keeps the hue, so a colour of value 208
    // gets a line of value 80.
    return c.darker(260);
}

QPen outline(const QColor &fill, double w)
{
    return QPen(lineOf(fill), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void fillShape(QPainter &p, const QPainterPath &path, const QColor &fill, double w)
{
    // A width of 0 must become NoPen, because Qt draws a pen of width 0 as a one-pixel line.
    p.setPen(w > 0 ? outline(fill, w) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void fillPoly(QPainter &p, const QPolygonF &poly, const QColor &fill, double w)
{
    p.setPen(w > 0 ? outline(fill, w) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(poly);
}

void fillRect(QPainter &p, const QRectF &r, const QColor &fill, double w, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    fillShape(p, path, fill, w);
}

void fillEllipse(QPainter &p, const QPointF &c, double rx, double ry, const QColor &fill, double w)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    fillShape(p, path, fill, w);
}

// Soft drop shadow thrown down and to the right, as by a high afternoon sun.
void shadowRect(QPainter &p, const QRectF &r, double radius)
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
        // At the ends the missing neighbour is replaced by the end point itself. For (0,0),
        // (60,0), (60,60) the first segment gets the control points (10,0) and (50,-10), and the
        // second starts with (70,10). Both handles at (60,0) lie on one line, so the curve passes
        // through without a kink. A single point yields a path with no segment.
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
    // The clip lets the snow cap and the tile rows run past the roof's slanted edges without
    // spilling over. It replaces whatever clip the painter had, and restore brings that one back.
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
        // The scalloped lower edge is walked from right to left. A roof 130 wide gets 5 waves of
        // 27.6 each, which end exactly 4 beyond the left edge. The minimum of 2 keeps narrow roofs
        // wavy and the division below valid. The control points lie 9 lower, so each wave hangs
        // 4.5 below `bottom`.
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
        // Rows are 11 apart and stop short of the eave, so none merges with the outline: a roof 60
        // high gets them at 11, 22, 33, 44 and 55.
        for (double y = b.top() + 11; y < b.bottom() - 3; y += 11)
            p.drawLine(QPointF(b.left(), y), QPointF(b.right(), y));
        p.setPen(QPen(c.lighter(135), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(b.left() + 10, b.top() + 4), QPointF(b.right() - 10, b.top() + 4));
    }
    p.restore();
    // The outline is drawn a second time because the snow or tiles have covered its inner half.
    p.setPen(outline(c));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(poly);
}

void window(QPainter &p, const QRectF &r, bool lit)
{
    fillRect(p, r, QColor(0xf4, 0xee, 0xdc), 2.5, 2);
    // Leaves a rim of 3 of the cream rectangle as the frame. The glass, its pale reflection and
    // the centre bar then go on top in that order.
    const QRectF g = r.adjusted(3, 3, -3, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? QColor(0xff, 0xd8, 0x6a) : QColor(0x7e, 0xc8, 0xf0));
    p.drawRect(g);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRect(QRectF(g.left(), g.top(), g.width() * 0.35, g.height()));
    p.setPen(QPen(QColor(0xf4, 0xee, 0xdc), 2));
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
}

void door(QPainter &p, const QRectF &r, const QColor &c)
{
    QPainterPath path;
    path.moveTo(r.bottomLeft());
    // The arch is a half circle as wide as the door, so a door of 30 by 50 has straight sides up
    // to 15 below its top. The arc starts at the left, and the negative sweep takes it clockwise
    // over the top to the right side. The height should be at least half the width, or the sides
    // would start below the foot.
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
    // y grows downwards, so subtracting h raises the pole's tip above its foot. The cloth hangs
    // from the tip to the right at a fixed size; h changes the pole alone.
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
    // A quadratic curve passes halfway between its chord and its control point, so an offset of 10
    // makes the string sag by 5.
    const QPointF mid = (a + b) / 2 + QPointF(0, 10);
    QPainterPath line;
    line.moveTo(a);
    line.quadTo(mid, b);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    static const QColor cols[] = {QColor(0xe8, 0x4a, 0x3c), QColor(0xf4, 0xc4, 0x30),
        QColor(0x3c, 0x8d, 0xe8), QColor(0x52, 0xc0, 0x4a), QColor(0xf0, 0x7c, 0xc8)};
    // n counts the gaps, not the pennants: n = 5 hangs four, at 0.2, 0.4, 0.6 and 0.8 along the
    // string, and leaves both ends free. With n of 1 or less just the string is drawn.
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
        // Each rail is a wide dark stroke under a narrow light one, which leaves a dark edge of
        // 1.5 on both sides.
        p.setPen(QPen(lineOf(rail), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.drawLine(a - QPointF(0, 8), b - QPointF(0, 8));
        p.setPen(QPen(rail, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.drawLine(a - QPointF(0, 8), b - QPointF(0, 8));
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        // The spacing is stretched so that posts land on both ends: a side of 100 gets 4 gaps of
        // 25 and 5 posts. The minimum of 1 avoids dividing by zero on a very short side.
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
    // The far side is drawn first and the near side last, so the front posts and rails overlap
    // those behind them.
    side(r.topLeft(), r.topRight());
    side(r.topLeft(), r.bottomLeft());
    side(r.topRight(), r.bottomRight());
    side(r.bottomLeft(), r.bottomRight());
}

// A small horse seen from the side, facing right unless mirrored.
void horse(QPainter &p, const QPointF &at, const QColor &coat, const QColor &mane, bool mirror, double s)
{
    p.save();
    p.translate(at);
    // A negative x scale mirrors the horse about `at`, the middle of its body. Line widths scale
    // too, so outlines keep their proportion at any s.
    p.scale(mirror ? -s : s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 10, 60));
    p.drawEllipse(QPointF(0, 14), 18, 4);
    const QPen legPen(lineOf(coat), 4.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(legPen);
    // Rear legs lean back and front legs forward by 1. Legs and tail come before the body, which
    // hides where they join it.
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
    // Uniting the parts gives one outline around the whole horse; filled one by one, they would
    // show seams at the neck and head.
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
    // The trunk starts at the crown's centre and is drawn first. The crown covers it down to about
    // half of r, leaving the last quarter of r visible.
    fillRect(p, QRectF(c.x() - r * 0.16, c.y(), r * 0.32, r * 0.75), QColor(0x8a, 0x5a, 0x32), 2.5, 2);
    const QColor body = snow ? QColor(0xea, 0xf2, 0xfb) : leaf;
    // Three puffs: outlined together first, then filled, so only the outer edge shows.
    const QPointF puffs[]
        = {c + QPointF(-r * 0.45, -r * 0.05), c + QPointF(r * 0.45, -r * 0.05), c + QPointF(0, -r * 0.45)};
    const QSizeF radii[] = {{r * 0.62, r * 0.55}, {r * 0.62, r * 0.55}, {r * 0.7, r * 0.62}};
    p.setPen(Qt::NoPen);
    p.setBrush(lineOf(snow ? QColor(0x90, 0xa8, 0xc4) : leaf));
    // All dark ellipses must be down before the first light one, or a later rim would cut across a
    // finished puff. With r = 40 the side puffs are 26.3 wide in the dark layer and 23.3 in the
    // light one, measured as radii, so a rim of 3 remains.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(puffs[i], radii[i].width() + 1.5, radii[i].height() + 1.5);
    p.setBrush(body);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(puffs[i], radii[i].width() - 1.5, radii[i].height() - 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(snow ? QColor(255, 255, 255) : leaf.lighter(128));
    // The highlight sits at the upper left and the darker patch at the lower right, in keeping
    // with the shadows thrown down and to the right.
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
    // The first tier is the largest and would hide the others if it came later.
    for (int i = 0; i < 3; ++i) {
        const double w = r * (1.0 - i * 0.24);
        const double top = c.y() - r * 1.25 + i * r * 0.5;
        const double bottom = c.y() + r * 0.6 - (2 - i) * r * 0.05 - i * r * 0.25;
        QPolygonF tri({QPointF(c.x() - w, bottom), QPointF(c.x() + w, bottom), QPointF(c.x(), top)});
        const QColor tier = leaf.lighter(100 + i * 8);
        fillPoly(p, tri, tier, 3);
        if (snow) {
            // Halfway down, a tier is w / 2 wide on each side, so a cap of 0.45 w leaves a strip
            // of green along both edges.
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
    // The puffs grow and fade as they drift up and to the right: alpha goes 190, 155, 120, 85 and
    // the horizontal radius 8, 11, 14, 17. The last one reaches 68 above `from` and 50 to its
    // right, room that the image has to provide.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(235, 235, 240, 190 - i * 35));
        p.drawEllipse(from + QPointF(6 + i * 9, -10 - i * 14), 8 + i * 3, 7 + i * 3);
    }
}

QImage greyed(const QImage &src)
{
    // Works on plain ARGB, where colour and alpha are independent; in premultiplied form the new
    // grey would have to be scaled by alpha as well.
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            if (!a)
                continue;
            const int g = qGray(c);
            // Squeezes the brightness into 70 to 223, so black turns mid-grey and white loses its
            // glare. Blue gets 8 more for a cool tint, and an opaque pixel drops to alpha 216,
            // letting some ground show through.
            const int v = 70 + g * 60 / 100;
            line[x] = qRgba(v, v, std::min(255, v + 8), a * 85 / 100);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A small, heavily blurred copy for the surround: two box-blur passes each way.
QImage softened(const QImage &src)
{
    // The fixed size ignores the source's proportions. That distortion disappears when
    // MapPicture's paint stretches the copy over a rectangle shaped like the picture.
    QImage img = src.scaled(192, 108, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height(), r = 5;
    std::vector<QRgb> line(size_t(std::max(w, h)));
    // Copies the line before writing, since get and set reach the same pixels and blurred values
    // would otherwise feed into their neighbours. Each result averages up to 11 pixels. Near the
    // ends the window shrinks, 6 pixels at i = 0, and dividing by cnt keeps the borders from
    // darkening.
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
    // Repeating the box blur turns its hard-edged window into a smoother falloff. The one buffer
    // serves rows and columns because it is as long as the larger side.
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

} // namespace qm::mapart
