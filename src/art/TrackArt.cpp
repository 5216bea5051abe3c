// The race track: landscapes, fences, gates, signs, scenery pieces, billboards, finish post.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

#include "platform/Random.h"

namespace qm::art {

using namespace detail;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int W = 560;

struct Theme
{
    QColor skyTop, skyBottom, far, near, verge, turf, turfAlt;
    bool snow = false;
};

Theme theme(int n)
{
    switch (n) {
    case 2: // seaside
        return {QColor(70, 160, 235), QColor(200, 235, 255), QColor(40, 120, 190), QColor(236, 214, 150),
                QColor(120, 190, 80), QColor(108, 182, 72), QColor(96, 168, 64)};
    case 3: // mountains
        return {QColor(90, 140, 220), QColor(210, 225, 250), QColor(130, 120, 190), QColor(70, 140, 90),
                QColor(90, 170, 70), QColor(92, 170, 66), QColor(80, 154, 58)};
    case 4: // dry plains
        return {QColor(240, 160, 90), QColor(255, 225, 160), QColor(210, 130, 80), QColor(200, 160, 90),
                QColor(170, 160, 80), QColor(196, 150, 96), QColor(184, 138, 86)};
    case 5: // city
        return {QColor(60, 120, 210), QColor(190, 220, 250), QColor(110, 130, 170), QColor(90, 160, 90),
                QColor(100, 175, 80), QColor(100, 176, 70), QColor(88, 160, 62)};
    case 6: // autumn wood
        return {QColor(110, 160, 220), QColor(250, 225, 190), QColor(200, 110, 50), QColor(170, 80, 40),
                QColor(140, 150, 60), QColor(132, 158, 64), QColor(120, 144, 56)};
    case 7: // snow
        return {QColor(150, 180, 220), QColor(235, 242, 252), QColor(190, 205, 230), QColor(225, 235, 248),
                QColor(240, 245, 252), QColor(236, 242, 250), QColor(222, 230, 244), true};
    default: // meadow
        return {QColor(60, 150, 240), QColor(195, 232, 255), QColor(110, 180, 110), QColor(80, 165, 70),
                QColor(110, 190, 80), QColor(104, 186, 70), QColor(92, 170, 62)};
    }
}

// A periodic ridge line, so the tile's edges meet.
QPainterPath ridge(double base, std::initializer_list<std::pair<int, double>> waves, double phase, double bottom)
{
    QPainterPath p;
    p.moveTo(0, bottom);
    for (int x = 0; x <= W; x += 4) {
        double y = base;
        int k = 0;
        for (const auto &[cycles, amp] : waves)
            y += amp * std::sin(2 * kPi * cycles * x / W + phase + k++ * 1.7);
        p.lineTo(x, y);
    }
    p.lineTo(W, bottom);
    p.closeSubpath();
    return p;
}

// Draws at x and at x +- W so pieces crossing an edge wrap around.
template <typename F>
void wrapped(QPainter &p, F draw)
{
    for (int dx : {-W, 0, W}) {
        p.save();
        p.translate(dx, 0);
        draw();
        p.restore();
    }
}

void cloud(QPainter &p, QPointF c, double s, int alpha)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawEllipse(c, 26 * s, 12 * s);
    p.drawEllipse(c + QPointF(-18 * s, 4 * s), 16 * s, 9 * s);
    p.drawEllipse(c + QPointF(16 * s, 3 * s), 18 * s, 10 * s);
    p.drawEllipse(c + QPointF(2 * s, -8 * s), 16 * s, 12 * s);
}

void roundTree(QPainter &p, QPointF foot, double s, const QColor &leaf)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(QRectF(foot.x() - 2 * s, foot.y() - 12 * s, 4 * s, 12 * s));
    p.setBrush(leaf.darker(115));
    p.drawEllipse(foot + QPointF(0, -20 * s), 11 * s, 11 * s);
    p.setBrush(leaf);
    p.drawEllipse(foot + QPointF(-2 * s, -22 * s), 8 * s, 8 * s);
}

void pine(QPainter &p, QPointF foot, double s, const QColor &c, bool snow)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 66, 40));
    p.drawRect(QRectF(foot.x() - 2 * s, foot.y() - 6 * s, 4 * s, 6 * s));
    for (int i = 0; i < 3; ++i) {
        QPolygonF t;
        const double y = foot.y() - 6 * s - i * 9 * s;
        const double w = (14 - i * 3.5) * s;
        t << QPointF(foot.x() - w, y) << QPointF(foot.x() + w, y) << QPointF(foot.x(), y - 16 * s);
        p.setBrush(c.darker(100 + i * 8));
        p.drawPolygon(t);
        if (snow) {
            QPolygonF cap;
            cap << QPointF(foot.x() - w * 0.45, y - 9 * s) << QPointF(foot.x() + w * 0.45, y - 9 * s)
                << QPointF(foot.x(), y - 16 * s);
            p.setBrush(QColor(250, 252, 255));
            p.drawPolygon(cap);
        }
    }
}

void drawFarLandscape(QPainter &p, int n, const Theme &t)
{
    MT19937 mt(uint32_t(1000 + n));
    switch (n) {
    case 2: { // sea with sails
        p.setPen(Qt::NoPen);
        p.setBrush(t.far);
        p.drawRect(QRectF(0, 96, W, 60));
        p.setBrush(t.far.lighter(130));
        for (int i = 0; i < 14; ++i)
            p.drawRect(QRectF(i * 40 + (i % 3) * 7, 104 + (i % 4) * 9, 18, 2));
        for (int i = 0; i < 2; ++i) {
            const double x = 120 + i * 280;
            QPolygonF sail;
            sail << QPointF(x, 100) << QPointF(x, 80) << QPointF(x + 14, 100);
            p.setBrush(QColor(255, 255, 255));
            p.drawPolygon(sail);
            p.setBrush(QColor(180, 70, 60));
            p.drawRect(QRectF(x - 6, 100, 24, 4));
        }
        p.setBrush(t.near);
        p.drawPath(ridge(138, {{2, 4}, {5, 2}}, 0.5, 160));
        break;
    }
    case 3: { // peaks
        QPainterPath peaks;
        peaks.moveTo(0, 150);
        const int count = 5;
        for (int i = 0; i <= count * 2; ++i) {
            const double x = i * W / (count * 2.0);
            peaks.lineTo(x, i % 2 ? 40 + (i % 3) * 16 : 112);
        }
        peaks.lineTo(W, 150);
        peaks.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(t.far);
        p.drawPath(peaks);
        p.setBrush(QColor(250, 250, 255));
        for (int i = 1; i < count * 2; i += 2) {
            const double x = i * W / (count * 2.0), top = 40 + (i % 3) * 16;
            QPolygonF cap;
            cap << QPointF(x, top) << QPointF(x - 14, top + 18) << QPointF(x - 4, top + 14) << QPointF(x + 4, top + 20)
                << QPointF(x + 14, top + 18);
            p.drawPolygon(cap);
        }
        p.setBrush(t.near);
        p.drawPath(ridge(128, {{3, 6}, {7, 3}}, 0.2, 160));
        for (int i = 0; i < 16; ++i) {
            const double x = i * 35 + mt.MT_rand(0, 12);
            wrapped(p, [&] { pine(p, QPointF(x, 150), 0.9 + mt.MT_rand(0, 4) / 10.0, QColor(40, 110, 70), false); });
        }
        break;
    }
    case 4: { // mesas
        p.setPen(Qt::NoPen);
        p.setBrush(t.far);
        QPainterPath mesa;
        mesa.moveTo(0, 150);
        mesa.lineTo(0, 110);
        mesa.lineTo(60, 110);
        mesa.lineTo(80, 74);
        mesa.lineTo(190, 74);
        mesa.lineTo(210, 110);
        mesa.lineTo(330, 110);
        mesa.lineTo(350, 88);
        mesa.lineTo(420, 88);
        mesa.lineTo(440, 110);
        mesa.lineTo(W, 110);
        mesa.lineTo(W, 150);
        mesa.closeSubpath();
        p.drawPath(mesa);
        p.setBrush(t.far.darker(115));
        p.drawRect(QRectF(80, 90, 110, 6));
        p.drawRect(QRectF(350, 100, 70, 5));
        p.setBrush(t.near);
        p.drawPath(ridge(130, {{2, 5}, {4, 3}}, 1.1, 160));
        p.setBrush(QColor(255, 240, 180));
        p.drawEllipse(QPointF(470, 46), 22, 22);
        break;
    }
    case 5: { // skyline
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 20; ++i) {
            const double x = i * 28;
            const double h = 30 + mt.MT_rand(0, 60);
            p.setBrush(t.far.darker(100 + mt.MT_rand(0, 30)));
            p.drawRect(QRectF(x, 150 - h, 24, h));
            p.setBrush(QColor(255, 240, 170, 160));
            for (int wy = 0; wy < int(h / 12) - 1; ++wy)
                for (int wx = 0; wx < 3; ++wx)
                    if (mt.MT_rand(0, 3))
                        p.drawRect(QRectF(x + 3 + wx * 7, 150 - h + 5 + wy * 12, 3, 5));
        }
        p.setBrush(t.near);
        p.drawPath(ridge(140, {{4, 3}}, 0.3, 160));
        break;
    }
    case 6: { // autumn wood
        p.setPen(Qt::NoPen);
        p.setBrush(t.far.lighter(120));
        p.drawPath(ridge(104, {{2, 10}, {5, 4}}, 0.8, 160));
        const QColor leaves[] = {QColor(220, 120, 40), QColor(200, 70, 40), QColor(240, 180, 60), QColor(160, 100, 40)};
        for (int i = 0; i < 22; ++i) {
            const double x = i * 26 + mt.MT_rand(0, 10);
            const QColor c = leaves[mt.MT_rand(0, 3)];
            wrapped(p, [&] { roundTree(p, QPointF(x, 148), 1.4, c); });
        }
        break;
    }
    case 7: { // snowy hills and pines
        p.setPen(Qt::NoPen);
        p.setBrush(t.far);
        p.drawPath(ridge(96, {{2, 14}, {3, 6}}, 0.4, 160));
        p.setBrush(t.near);
        p.drawPath(ridge(126, {{3, 6}, {5, 3}}, 1.3, 160));
        for (int i = 0; i < 12; ++i) {
            const double x = i * 47 + mt.MT_rand(0, 15);
            wrapped(p, [&] { pine(p, QPointF(x, 146), 1.0 + mt.MT_rand(0, 5) / 10.0, QColor(50, 110, 90), true); });
        }
        break;
    }
    default: { // meadow hills with trees
        p.setPen(Qt::NoPen);
        p.setBrush(t.far);
        p.drawPath(ridge(104, {{2, 12}, {3, 5}}, 0.0, 160));
        p.setBrush(t.near);
        p.drawPath(ridge(128, {{3, 6}, {4, 3}}, 2.0, 160));
        for (int i = 0; i < 10; ++i) {
            const double x = i * 56 + mt.MT_rand(0, 20);
            wrapped(p, [&] { roundTree(p, QPointF(x, 140 + mt.MT_rand(0, 6)), 1.1, QColor(60, 150, 60)); });
        }
        break;
    }
    }
}

QImage drawTile(int n)
{
    const Theme t = theme(n);
    QImage img = canvas(kTileSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHorizonY);
    sky.setColorAt(0, t.skyTop);
    sky.setColorAt(1, t.skyBottom);
    p.fillRect(QRect(0, 0, W, kHorizonY + 10), sky);
    MT19937 mt(uint32_t(77 + n));
    for (int i = 0; i < 4; ++i) {
        const QPointF c(i * 140 + mt.MT_rand(0, 60), 24 + mt.MT_rand(0, 40));
        const double s = 0.8 + mt.MT_rand(0, 6) / 10.0;
        wrapped(p, [&] { cloud(p, c, s, t.snow ? 230 : 240); });
    }
    drawFarLandscape(p, n, t);
    // Verge between the landscape and the back fence.
    p.setPen(Qt::NoPen);
    p.setBrush(t.verge);
    p.drawRect(QRectF(0, kHorizonY, W, kTrackTopY - kHorizonY + 2));
    // The racing surface: mown bands across, darker towards the viewer.
    QLinearGradient turf(0, kTrackTopY, 0, kTileSize.height());
    turf.setColorAt(0, t.turf.lighter(108));
    turf.setColorAt(1, t.turf.darker(108));
    p.fillRect(QRect(0, kTrackTopY, W, kTileSize.height() - kTrackTopY), turf);
    for (int i = 0; i < 8; ++i) {
        const double y0 = kTrackTopY + 20 + i * 48, h = 24;
        QColor c = t.turfAlt;
        c.setAlpha(110);
        p.setBrush(c);
        p.drawRect(QRectF(0, y0, W, h));
    }
    // Tufts and hoof marks, placed with wrap-around.
    for (int i = 0; i < 70; ++i) {
        const double x = mt.MT_rand(0, W - 1), y = kTrackTopY + 8 + mt.MT_rand(0, kTileSize.height() - kTrackTopY - 16);
        const QColor c = t.snow ? QColor(200, 212, 235, 160) : t.turf.darker(125);
        wrapped(p, [&] {
            p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, y), QPointF(x - 2, y - 5));
            p.drawLine(QPointF(x + 3, y), QPointF(x + 4, y - 6));
        });
    }
    // The inner rail's shadow along the top of the track.
    QLinearGradient shade(0, kTrackTopY, 0, kTrackTopY + 16);
    shade.setColorAt(0, QColor(0, 0, 0, 60));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, kTrackTopY, W, 16), shade);
    p.end();
    return img;
}

QImage drawFence(int style, bool front)
{
    const int h = front ? 90 : 50;
    QImage img = canvas(W, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = front ? 1.6 : 1.0;
    const int posts = front ? 5 : 8;
    const double gap = double(W) / posts;
    if (style == 2) { // hedge
        MT19937 mt(uint32_t(front ? 21 : 12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 50));
        p.drawRoundedRect(QRectF(-10, h * 0.3, W + 20, h * 0.7), 8, 8);
        for (int i = 0; i < 40; ++i) {
            const double x = i * W / 40.0;
            const double r = (8 + mt.MT_rand(0, 4)) * s;
            wrapped(p, [&] {
                p.setBrush(QColor(50 + (i % 3) * 12, 130 + (i % 4) * 8, 60));
                p.drawEllipse(QPointF(x, h * 0.36), r, r);
            });
        }
        for (int i = 0; i < 12; ++i) {
            const double x = i * W / 12.0 + 10;
            p.setBrush(QColor(250, 220, 240));
            p.drawEllipse(QPointF(x, h * 0.5 + (i % 3) * 5), 2.5 * s, 2.5 * s);
        }
        p.end();
        return img;
    }
    const QColor rail = style == 1 ? QColor(150, 96, 56) : QColor(250, 250, 250);
    const QColor railShade = style == 1 ? QColor(110, 68, 40) : QColor(200, 206, 216);
    const QColor ink = style == 1 ? QColor(70, 44, 26) : QColor(120, 128, 140);
    p.setPen(QPen(ink, 1.5));
    for (int i = 0; i < posts; ++i) {
        const double x = i * gap + gap / 2;
        p.setBrush(railShade);
        p.drawRoundedRect(QRectF(x - 4 * s, h * 0.18, 8 * s, h * 0.82), 2, 2);
        p.setBrush(rail);
        p.drawRoundedRect(QRectF(x - 4 * s, h * 0.14, 6 * s, h * 0.84), 2, 2);
    }
    const int rails = style == 1 ? 3 : 2;
    for (int r = 0; r < rails; ++r) {
        const double y = h * (0.2 + r * (style == 1 ? 0.24 : 0.32));
        p.setBrush(rail);
        p.drawRect(QRectF(-2, y, W + 4, 7 * s));
        p.setPen(Qt::NoPen);
        p.setBrush(railShade);
        p.drawRect(QRectF(-2, y + 5 * s, W + 4, 2 * s));
        p.setPen(QPen(ink, 1.5));
    }
    if (style == 0) {
        // Red posts caps make the white rail read at a distance.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 60, 50));
        for (int i = 0; i < posts; ++i)
            p.drawRect(QRectF(i * gap + gap / 2 - 4 * s, h * 0.1, 8 * s, 4 * s));
    }
    p.end();
    return img;
}

QImage drawGate(bool open)
{
    QImage img = canvas(kGateSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = kGateSize.width(), h = kGateSize.height();
    const QColor frame(60, 150, 90), frameDark(36, 100, 60);
    // Roof and posts.
    p.setPen(QPen(kInk, 2));
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(2, 4, w - 4, 16), 4, 4);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(6, 8, w - 12, 6));
    p.setBrush(frameDark);
    p.drawRect(QRectF(4, 18, 8, h - 20));
    p.drawRect(QRectF(w - 12, 18, 8, h - 20));
    // Padding stripes on the posts.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(4, 30 + i * 16, 8, 6));
    if (!open) {
        // Two doors meeting in the middle, with a diamond each.
        for (int side = 0; side < 2; ++side) {
            const QRectF door(12 + side * (w - 24) / 2, 40, (w - 24) / 2, h - 60);
            p.setPen(QPen(kInk, 2));
            p.setBrush(QColor(230, 70, 60));
            p.drawRect(door);
            p.setBrush(QColor(255, 255, 255));
            QPolygonF d;
            const QPointF c = door.center();
            d << c + QPointF(0, -10) << c + QPointF(7, 0) << c + QPointF(0, 10) << c + QPointF(-7, 0);
            p.drawPolygon(d);
        }
    } else {
        // Doors swung towards the viewer: thin slivers at the posts.
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(200, 60, 50));
        p.drawPolygon(QPolygonF({QPointF(12, 40), QPointF(20, 44), QPointF(20, h - 16), QPointF(12, h - 20)}));
        p.drawPolygon(QPolygonF({QPointF(w - 12, 40), QPointF(w - 20, 44), QPointF(w - 20, h - 16), QPointF(w - 12, h - 20)}));
    }
    p.end();
    return img;
}

QImage drawSign(int style, int number)
{
    QImage img = canvas(70, 130);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor post = style == 1 ? QColor(140, 92, 52) : QColor(240, 240, 240);
    p.setPen(QPen(kInk, 2));
    p.setBrush(post);
    p.drawRect(QRectF(31, 50, 8, 78));
    QRectF board(8, 6, 54, 54);
    QColor face = style == 0 ? QColor(230, 60, 50) : (style == 1 ? QColor(250, 240, 210) : QColor(40, 110, 200));
    if (style == 0) {
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(board);
        p.setBrush(face);
        p.drawEllipse(board.adjusted(5, 5, -5, -5));
    } else if (style == 1) {
        p.setBrush(face);
        p.drawRoundedRect(board.adjusted(0, 6, 0, -4), 6, 6);
    } else {
        p.setBrush(face);
        QPolygonF flag;
        flag << QPointF(35, 4) << QPointF(62, 32) << QPointF(35, 60) << QPointF(8, 32);
        p.drawPolygon(flag);
    }
    if (number > 0) {
        const QColor ink = style == 1 ? QColor(60, 40, 20) : QColor(255, 255, 255);
        outlinedText(p, board.adjusted(0, 2, 0, 0), QString::number(number), gameFont(28), ink,
                     style == 1 ? QColor(255, 255, 255, 0) : QColor(0, 0, 0, 120), style == 1 ? 0 : 1.5);
    }
    p.end();
    return img;
}

// ---- Scenery pieces --------------------------------------------------------------------------

QImage bigTree(bool poplar)
{
    QImage img = canvas(150, 200);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shadowEllipse(p, QRectF(30, 186, 90, 14), 60);
    QPainterPath trunk;
    trunk.moveTo(66, 196);
    trunk.cubicTo(70, 160, 68, 130, 72, 100);
    trunk.lineTo(80, 100);
    trunk.cubicTo(82, 130, 80, 160, 86, 196);
    trunk.closeSubpath();
    inked(p, trunk, QColor(130, 84, 48), 2.5);
    if (poplar) {
        for (int i = 0; i < 2; ++i) {
            QPainterPath crown;
            crown.addEllipse(QPointF(56 + i * 38, 90 - i * 10), 26, 76);
            QLinearGradient g(0, 10, 0, 170);
            g.setColorAt(0, QColor(120, 200, 90));
            g.setColorAt(1, QColor(50, 130, 60));
            inked(p, crown, g, 2.5);
        }
    } else {
        const QPointF blobs[] = {{50, 90}, {100, 88}, {75, 60}, {60, 110}, {96, 112}};
        QPainterPath crown;
        crown.setFillRule(Qt::WindingFill);
        for (const QPointF &b : blobs)
            crown.addEllipse(b, 36, 32);
        crown = crown.simplified();
        QRadialGradient g(QPointF(66, 56), 90);
        g.setColorAt(0, QColor(140, 215, 100));
        g.setColorAt(1, QColor(48, 130, 58));
        inked(p, crown, g, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 70, 60));
        for (const QPointF &a : {QPointF(50, 96), QPointF(96, 80), QPointF(80, 116), QPointF(112, 104), QPointF(62, 70)})
            p.drawEllipse(a, 4, 4);
    }
    p.end();
    return img;
}

QImage barn()
{
    QImage img = canvas(190, 150);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shadowEllipse(p, QRectF(10, 138, 170, 12), 60);
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(QRectF(20, 60, 150, 84));
    QPolygonF roof;
    roof << QPointF(10, 64) << QPointF(95, 10) << QPointF(180, 64);
    p.setBrush(QColor(90, 70, 70));
    p.drawPolygon(roof);
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(QRectF(70, 86, 50, 58));
    p.setPen(QPen(QColor(250, 250, 245), 4));
    p.drawLine(QPointF(74, 90), QPointF(116, 140));
    p.drawLine(QPointF(116, 90), QPointF(74, 140));
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(QColor(255, 220, 120));
    p.drawEllipse(QPointF(95, 44), 10, 10);
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(QRectF(30, 76, 24, 20));
    p.drawRect(QRectF(136, 76, 24, 20));
    p.end();
    return img;
}

QImage flowerBush(bool flowers, const QColor &bloom)
{
    QImage img = canvas(120, 80);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shadowEllipse(p, QRectF(10, 68, 100, 12), 60);
    QPainterPath bush;
    bush.setFillRule(Qt::WindingFill);
    for (const QPointF &c : {QPointF(34, 52), QPointF(60, 40), QPointF(86, 52), QPointF(60, 58)})
        bush.addEllipse(c, 28, 24);
    bush = bush.simplified();
    QRadialGradient g(QPointF(50, 30), 70);
    g.setColorAt(0, QColor(120, 200, 90));
    g.setColorAt(1, QColor(40, 120, 50));
    inked(p, bush, g, 2.5);
    if (flowers) {
        MT19937 mt(7);
        for (int i = 0; i < 9; ++i) {
            const QPointF c(24 + mt.MT_rand(0, 72), 28 + mt.MT_rand(0, 36));
            p.setPen(Qt::NoPen);
            p.setBrush(bloom);
            for (int k = 0; k < 5; ++k)
                p.drawEllipse(c + QPointF(std::cos(k * 1.2566) * 3.5, std::sin(k * 1.2566) * 3.5), 3, 3);
            p.setBrush(QColor(255, 240, 120));
            p.drawEllipse(c, 2, 2);
        }
    }
    p.end();
    return img;
}

QImage hayBales()
{
    QImage img = canvas(120, 70);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shadowEllipse(p, QRectF(4, 58, 112, 12), 60);
    for (int i = 0; i < 2; ++i) {
        const QRectF r(8 + i * 54, 18 + (1 - i) * 6, 54, 44 - (1 - i) * 6);
        p.setPen(QPen(QColor(120, 90, 30), 2.5));
        p.setBrush(QColor(236, 196, 90));
        p.drawRoundedRect(r, 10, 10);
        p.setPen(QPen(QColor(200, 150, 60), 2));
        for (int k = 1; k < 4; ++k)
            p.drawLine(QPointF(r.left() + 6, r.top() + k * r.height() / 4), QPointF(r.right() - 6, r.top() + k * r.height() / 4));
        p.setPen(QPen(QColor(150, 80, 40), 3));
        p.drawLine(QPointF(r.center().x(), r.top() + 2), QPointF(r.center().x(), r.bottom() - 2));
    }
    p.end();
    return img;
}

QImage rocks()
{
    QImage img = canvas(110, 60);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shadowEllipse(p, QRectF(6, 48, 100, 12), 60);
    QPainterPath a;
    a.moveTo(10, 54);
    a.cubicTo(10, 30, 30, 16, 50, 20);
    a.cubicTo(66, 22, 74, 40, 72, 54);
    a.closeSubpath();
    QLinearGradient g(0, 16, 0, 56);
    g.setColorAt(0, QColor(190, 190, 200));
    g.setColorAt(1, QColor(120, 120, 135));
    inked(p, a, g, 2.5);
    QPainterPath b;
    b.addEllipse(QRectF(62, 32, 40, 24));
    inked(p, b, g, 2.5);
    // Tall grass.
    p.setPen(QPen(QColor(70, 150, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i)
        p.drawLine(QPointF(8 + i * 12, 56), QPointF(4 + i * 12 + (i % 2) * 8, 34 + (i % 3) * 4));
    p.end();
    return img;
}

QImage snowPine()
{
    QImage img = canvas(120, 190);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shadowEllipse(p, QRectF(10, 176, 100, 14), 50);
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(QRectF(52, 160, 16, 26));
    for (int i = 0; i < 4; ++i) {
        const double y = 168 - i * 36, w = 54 - i * 10;
        QPolygonF t;
        t << QPointF(60 - w, y) << QPointF(60 + w, y) << QPointF(60, y - 58);
        p.setBrush(QColor(40, 110, 80));
        p.drawPolygon(t);
        QPainterPath snow;
        snow.moveTo(60 - w * 0.9, y - 2);
        snow.cubicTo(60 - w * 0.4, y - 12, 60 + w * 0.4, y - 6, 60 + w * 0.9, y - 2);
        snow.lineTo(60 + w * 0.4, y - 30);
        snow.lineTo(60, y - 58);
        snow.lineTo(60 - w * 0.4, y - 30);
        snow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 252, 255, 230));
        p.drawPath(snow.intersected([&] {
            QPainterPath tp;
            tp.addPolygon(t);
            return tp;
        }()));
        p.setPen(QPen(kInk, 2.5));
    }
    p.end();
    return img;
}

QImage cabin()
{
    QImage img = canvas(170, 140);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shadowEllipse(p, QRectF(10, 128, 150, 12), 50);
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(QColor(140, 90, 54));
    p.drawRect(QRectF(24, 60, 122, 74));
    p.setPen(QPen(QColor(100, 62, 36), 2));
    for (int i = 1; i < 6; ++i)
        p.drawLine(QPointF(26, 60 + i * 12), QPointF(144, 60 + i * 12));
    p.setPen(QPen(kInk, 2.5));
    QPolygonF roof;
    roof << QPointF(10, 66) << QPointF(85, 16) << QPointF(160, 66);
    p.setBrush(QColor(250, 252, 255));
    p.drawPolygon(roof);
    p.setBrush(QColor(255, 214, 110));
    p.drawRect(QRectF(40, 82, 26, 22));
    p.drawRect(QRectF(104, 82, 26, 22));
    p.setBrush(QColor(90, 56, 32));
    p.drawRect(QRectF(72, 90, 26, 44));
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(QRectF(116, 20, 14, 30));
    p.end();
    return img;
}

QImage snowBush()
{
    QImage img = flowerBush(false, QColor()).copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 252, 255));
    p.drawEllipse(QPointF(40, 34), 18, 8);
    p.drawEllipse(QPointF(64, 22), 20, 9);
    p.drawEllipse(QPointF(88, 36), 16, 7);
    p.end();
    return img;
}

QImage snowman()
{
    QImage img = canvas(80, 120);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shadowEllipse(p, QRectF(8, 108, 64, 12), 50);
    QPainterPath body;
    body.addEllipse(QPointF(40, 88), 28, 24);
    inked(p, body, QColor(250, 252, 255), 2.5);
    QPainterPath head;
    head.addEllipse(QPointF(40, 50), 19, 18);
    inked(p, head, QColor(250, 252, 255), 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(30));
    p.drawEllipse(QPointF(34, 46), 2.5, 2.5);
    p.drawEllipse(QPointF(46, 46), 2.5, 2.5);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(40, 76 + i * 10), 2.5, 2.5);
    QPolygonF nose;
    nose << QPointF(40, 51) << QPointF(56, 55) << QPointF(40, 56);
    p.setBrush(QColor(250, 140, 40));
    p.drawPolygon(nose);
    p.setBrush(QColor(220, 50, 50));
    p.drawRect(QRectF(22, 62, 36, 7));
    p.drawRect(QRectF(46, 62, 8, 20));
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(grey(40));
    p.drawRect(QRectF(26, 30, 28, 6));
    p.drawRect(QRectF(31, 10, 18, 22));
    p.end();
    return img;
}

QImage drawScenery(int n)
{
    switch (n) {
    case 1:
        return bigTree(false);
    case 2:
        return bigTree(true);
    case 3:
        return barn();
    case 4:
        return flowerBush(true, QColor(250, 110, 160));
    case 5:
        return flowerBush(true, QColor(255, 230, 90));
    case 6:
        return hayBales();
    case 7:
        return rocks();
    case 8:
        return snowPine();
    case 9:
        return cabin();
    case 10:
        return snowBush();
    case 11:
        return snowman();
    default:
        return {};
    }
}

struct Sponsor
{
    const char *name;
    const char *line;
    QColor bg, fg, accent;
};

const Sponsor kSponsors[] = {
    {"QUELLMARE", "Cup of Champions", QColor(40, 90, 190), QColor(255, 255, 255), QColor(250, 200, 40)},
    {"HAYRISE", "Golden Oats", QColor(250, 190, 40), QColor(110, 50, 20), QColor(230, 90, 40)},
    {"ZELCOIN", "Bank of the Turf", QColor(130, 60, 190), QColor(255, 255, 255), QColor(120, 230, 255)},
    {"STARLIGHT", "Stud & Stables", QColor(20, 30, 70), QColor(255, 240, 150), QColor(255, 255, 255)},
    {"THUNDER", "Racing Shoes", QColor(220, 50, 40), QColor(255, 255, 255), QColor(255, 220, 60)},
    {"CLOVER", "Feed & Tonic", QColor(60, 170, 80), QColor(255, 255, 255), QColor(200, 255, 150)},
    {"RACE DAY", "Live every 2 min", QColor(240, 240, 240), QColor(200, 40, 60), QColor(40, 40, 60)},
};

QImage drawBillboard(int i)
{
    const Sponsor &s = kSponsors[i];
    QImage img = canvas(kBillboardSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = kBillboardSize.width(), h = kBillboardSize.height();
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(QRectF(40, h * 0.6, 10, h * 0.4));
    p.drawRect(QRectF(w - 50, h * 0.6, 10, h * 0.4));
    const QRectF board(4, 4, w - 8, h * 0.66);
    p.setPen(QPen(kInk, 3));
    p.setBrush(s.bg);
    p.drawRoundedRect(board, 10, 10);
    p.setPen(QPen(s.accent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(board.adjusted(6, 6, -6, -6), 6, 6);
    // A little mark per sponsor: a horseshoe, a star or a coin.
    const QPointF m(board.left() + 30, board.center().y());
    p.setPen(QPen(s.accent, 5, Qt::SolidLine, Qt::RoundCap));
    if (i % 3 == 0) {
        p.drawArc(QRectF(m.x() - 13, m.y() - 14, 26, 30), 200 * 16, 140 * 16 - 360 * 16);
    } else if (i % 3 == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.accent);
        QPainterPath st;
        for (int k = 0; k < 10; ++k) {
            const double a = (-90 + k * 36) * kPi / 180, r = k % 2 ? 6 : 15;
            const QPointF pt = m + QPointF(std::cos(a) * r, std::sin(a) * r);
            k ? st.lineTo(pt) : st.moveTo(pt);
        }
        st.closeSubpath();
        p.drawPath(st);
    } else {
        p.setBrush(s.accent);
        p.drawEllipse(m, 13, 13);
    }
    const QString name = QString::fromLatin1(s.name);
    const double room = board.width() - 66;
    double px = 26;
    while (px > 12 && QFontMetricsF(gameFont(px)).horizontalAdvance(name) > room)
        px -= 1;
    outlinedText(p, QRectF(board.left() + 52, board.top() + 10, room, 40), name, gameFont(px), s.fg, QColor(0, 0, 0, 90),
                 1.5, Qt::AlignLeft | Qt::AlignVCenter);
    outlinedText(p, QRectF(board.left() + 52, board.top() + 46, board.width() - 62, 30), QString::fromLatin1(s.line),
                 gameFont(14, false), s.fg, QColor(0, 0, 0, 0), 0, Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    return img;
}

QImage drawFinish()
{
    QImage img = canvas(40, kTileSize.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The painted line across the racing surface.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(QRectF(16, kTrackTopY, 8, kTileSize.height() - kTrackTopY));
    // The post with its round board at the far rail.
    p.setPen(QPen(kInk, 2));
    for (int i = 0; i < 8; ++i) {
        p.setBrush(i % 2 ? QColor(230, 50, 50) : QColor(255, 255, 255));
        p.drawRect(QRectF(16, 60 + i * 14, 8, 14));
    }
    p.setBrush(QColor(230, 50, 50));
    p.drawEllipse(QPointF(20, 40), 18, 18);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(20, 40), 11, 11);
    p.setBrush(QColor(230, 50, 50));
    p.drawEllipse(QPointF(20, 40), 5, 5);
    p.end();
    return img;
}

} // namespace

QImage backgroundTile(int n)
{
    if (n < 1 || n > 7)
        n = 1;
    return cached(QStringLiteral("track/tile/%1").arg(n), [n] { return drawTile(n); });
}

QImage fenceBack(int style)
{
    style = std::clamp(style, 0, 2);
    return cached(QStringLiteral("track/fenceBack/%1").arg(style), [style] { return drawFence(style, false); });
}

QImage fenceFront(int style)
{
    style = std::clamp(style, 0, 2);
    return cached(QStringLiteral("track/fenceFront/%1").arg(style), [style] { return drawFence(style, true); });
}

QImage gate(bool open)
{
    return cached(QStringLiteral("track/gate/%1").arg(int(open)), [open] { return drawGate(open); });
}

int signPostStyleCount()
{
    return 3;
}

QImage signPost(int style, int number)
{
    style = std::clamp(style, 0, signPostStyleCount() - 1);
    return cached(QStringLiteral("track/sign/%1/%2").arg(style).arg(number), [=] { return drawSign(style, number); });
}

QImage scenery(int n)
{
    if (n < 1 || n > 11)
        return {};
    return cached(QStringLiteral("track/scenery/%1").arg(n), [n] { return drawScenery(n); });
}

int billboardCount()
{
    return int(std::size(kSponsors));
}

QImage billboard(int i)
{
    if (i < 0 || i >= billboardCount())
        i = 0;
    return cached(QStringLiteral("track/billboard/%1").arg(i), [i] { return drawBillboard(i); });
}

QImage finishPost()
{
    return cached(QStringLiteral("track/finish"), [] { return drawFinish(); });
}

} // namespace qm::art
