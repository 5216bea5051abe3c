// The race track: landscapes, fences, gates, signs and the finish post.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

#include "platform/Random.h"

namespace qm::art {

using namespace detail;

namespace {

// Used by ridge to turn whole cycles into radians.
constexpr double kPi = std::numbers::pi;
// Width in pixels that tiles and fences repeat over. The fills and wrap offsets in drawTile use it
// instead of asking the canvas, so it has to equal kTileSize.width(), or the seam would fall in
// the wrong place.
constexpr int W = 560;

// Palette for one landscape. The far and near colours paint the distant shapes and the ridge
// before them, verge the strip behind the back fence, turf the base of the racing surface and
// turfAlt its mown bands.
struct Theme
{
    // theme() fills these by position, so reordering them silently swaps colours in all the
    // landscapes.
    QColor skyTop, skyBottom, far, near, verge, turf, turfAlt;
    // Makes clouds slightly fainter and tufts pale blue instead of dark turf. Only the snow entry
    // sets it, as the eighth value.
    bool snow = false;
};

// Picks the palette for a landscape number. The numbers have to stay in step with the switch in
// drawFarLandscape, which chooses the shapes that go with these colours.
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
    // Number 1 has no case of its own and lands here.
    default: // meadow
        return {QColor(60, 150, 240), QColor(195, 232, 255), QColor(110, 180, 110), QColor(80, 165, 70),
            QColor(110, 190, 80), QColor(104, 186, 70), QColor(92, 170, 62)};
    }
}

// A periodic ridge line, so the tile's edges meet.
QPainterPath ridge(
    double base, std::initializer_list<std::pair<int, double>> waves, double phase, double bottom)
{
    // The edges meet because each wave runs a whole number of cycles across W: with 2 cycles, the
    // angle at x = 560 is exactly 4 pi past the one at x = 0, so the sine is the same. A
    // fractional cycle count would leave a step at the seam. The path starts and ends on the
    // bottom line, which makes it a fillable area.
    QPainterPath p;
    p.moveTo(0, bottom);
    // The step has to divide W: 560 / 4 = 140, so the last sample lands exactly on the right edge.
    for (int x = 0; x <= W; x += 4) {
        double y = base;
        int k = 0;
        // Each further wave is shifted by another 1.7 radians so that the crests don't all line up
        // at the left edge. The height stays within base plus or minus the sum of the amplitudes:
        // base 104 with 12 and 5 gives 87 to 121.
        for (const auto &[cycles, amp] : waves)
            y += amp * std::sin(2 * kPi * cycles * x / W + phase + k++ * 1.7);
        p.lineTo(x, y);
    }
    p.lineTo(W, bottom);
    p.closeSubpath();
    return p;
}

// Draws at x and at x +- W so pieces crossing an edge wrap around.
template <typename F> void wrapped(QPainter &p, F draw)
{
    // The copy at -W shows what sticks out past the right edge, the copy at +W what sticks out
    // past the left. The draw function runs three times, and save and restore keep its pen, brush
    // and offset from leaking into the next copy or the caller.
    for (int dx : {-W, 0, W}) {
        p.save();
        p.translate(dx, 0);
        draw();
        p.restore();
    }
}

// Four overlapping ellipses around c, scaled by s. Without the pen they merge into one puff
// instead of showing outlines.
void cloud(QPainter &p, QPointF c, double s, int alpha)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawEllipse(c, 26 * s, 12 * s);
    p.drawEllipse(c + QPointF(-18 * s, 4 * s), 16 * s, 9 * s);
    p.drawEllipse(c + QPointF(16 * s, 3 * s), 18 * s, 10 * s);
    p.drawEllipse(c + QPointF(2 * s, -8 * s), 16 * s, 12 * s);
}

// The foot is the bottom middle of the trunk, so trees stand on a ground line whatever their
// scale. The crown's top is 31 * s above it, about 43 px at scale 1.4.
void roundTree(QPainter &p, QPointF foot, double s, const QColor &leaf)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(QRectF(foot.x() - 2 * s, foot.y() - 12 * s, 4 * s, 12 * s));
    p.setBrush(leaf.darker(115));
    p.drawEllipse(foot + QPointF(0, -20 * s), 11 * s, 11 * s);
    // A smaller, lighter disc shifted up and to the left leaves a darker rim at the lower right,
    // which reads as shading.
    p.setBrush(leaf);
    p.drawEllipse(foot + QPointF(-2 * s, -22 * s), 8 * s, 8 * s);
}

// Like roundTree, this is anchored at the foot of the trunk. Its tip is 40 * s above that: 6 for
// the trunk, 18 for two tier steps and 16 for the last triangle.
void pine(QPainter &p, QPointF foot, double s, const QColor &c, bool snow)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 66, 40));
    p.drawRect(QRectF(foot.x() - 2 * s, foot.y() - 6 * s, 4 * s, 6 * s));
    // Tiers go from bottom to top with half widths of 14, 10.5 and 7 times s. Each is 16 * s tall
    // but starts only 9 * s above the last, so it overlaps the one below and hides its tip.
    for (int i = 0; i < 3; ++i) {
        QPolygonF t;
        const double y = foot.y() - 6 * s - i * 9 * s;
        const double w = (14 - i * 3.5) * s;
        t << QPointF(foot.x() - w, y) << QPointF(foot.x() + w, y) << QPointF(foot.x(), y - 16 * s);
        p.setBrush(c.darker(100 + i * 8));
        p.drawPolygon(t);
        // The cap starts 9/16 of the way up the triangle, where the half width is 0.4375 * w.
        // Using 0.45 * w makes the snow slightly wider than the tier, so no green shows at its
        // sides.
        if (snow) {
            QPolygonF cap;
            cap << QPointF(foot.x() - w * 0.45, y - 9 * s) << QPointF(foot.x() + w * 0.45, y - 9 * s)
                << QPointF(foot.x(), y - 16 * s);
            p.setBrush(QColor(250, 252, 255));
            p.drawPolygon(cap);
        }
    }
}

// Paints the scenery between sky and verge, back to front. Shapes may run down to y = 160, because
// drawTile lays the verge over them afterwards from kHorizonY. Whatever touches the left or right
// edge has to match at both or go through wrapped.
void drawFarLandscape(QPainter &p, int n, const Theme &t)
{
    // The seed depends only on n, so a landscape comes out the same each time it is drawn. Adding
    // or removing a roll shifts every later one in that case.
    MT19937 mt(uint32_t(1000 + n));
    switch (n) {
    case 2: { // sea with sails
        p.setPen(Qt::NoPen);
        p.setBrush(t.far);
        p.drawRect(QRectF(0, 96, W, 60));
        p.setBrush(t.far.lighter(130));
        // Wave glints 40 px apart, shifted by up to 14 px. The last ends at 520 + 7 + 18 = 545,
        // short of the edge, so they need no wrapping.
        for (int i = 0; i < 14; ++i)
            p.drawRect(QRectF(i * 40 + (i % 3) * 7, 104 + (i % 4) * 9, 18, 2));
        // Boats at 120 and 400 are half a tile apart, so the spacing stays even across the seam.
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
        // Points are 56 px apart. Even ones are valleys at y = 112, odd ones are summits at 56,
        // 40, 72, 56 and 40. Both edges fall on even points, so the tile joins valley to valley.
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
        // Visits only the summits and has to use the same x and height formula as the outline
        // above, or the snow would float off the peaks. The steepest side drops 72 px over 56,
        // which is 18 px over 14, so a cap corner lies right on that slope and inside the flatter
        // ones.
        for (int i = 1; i < count * 2; i += 2) {
            const double x = i * W / (count * 2.0), top = 40 + (i % 3) * 16;
            QPolygonF cap;
            cap << QPointF(x, top) << QPointF(x - 14, top + 18) << QPointF(x - 4, top + 14)
                << QPointF(x + 4, top + 20) << QPointF(x + 14, top + 18);
            p.drawPolygon(cap);
        }
        p.setBrush(t.near);
        p.drawPath(ridge(128, {{3, 6}, {7, 3}}, 0.2, 160));
        for (int i = 0; i < 16; ++i) {
            const double x = i * 35 + mt.MT_rand(0, 12);
            wrapped(p,
                [&] { pine(p, QPointF(x, 150), 0.9 + mt.MT_rand(0, 4) / 10.0, QColor(40, 110, 70), false); });
        }
        break;
    }
    case 4: { // mesas
        p.setPen(Qt::NoPen);
        p.setBrush(t.far);
        // The outline leaves and meets the edges at y = 110, which keeps the plain level across
        // the seam.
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
        // Rock bands as wide as the flat tops, 80 to 190 and 350 to 420. They lie below the tops,
        // where the mesas are already wider, so they never stick out.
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
        // Twenty buildings at 28 px fill the 560 px exactly. Each is 24 px wide, so none crosses
        // an edge and no wrapping is needed.
        for (int i = 0; i < 20; ++i) {
            const double x = i * 28;
            const double h = 30 + mt.MT_rand(0, 60);
            p.setBrush(t.far.darker(100 + mt.MT_rand(0, 30)));
            p.drawRect(QRectF(x, 150 - h, 24, h));
            p.setBrush(QColor(255, 240, 170, 160));
            // Window rows are 12 px apart, and one row fewer than would fit leaves a blank wall at
            // the bottom: a height of 30 gives one row, 90 gives six. A window is left dark when
            // its roll is 0.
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
        const QColor leaves[]
            = {QColor(220, 120, 40), QColor(200, 70, 40), QColor(240, 180, 60), QColor(160, 100, 40)};
        for (int i = 0; i < 22; ++i) {
            // Position and colour are rolled before the call to wrapped, so the copies of a tree
            // cut by the edge are identical and its halves fit together.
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
            wrapped(p,
                [&] { pine(p, QPointF(x, 146), 1.0 + mt.MT_rand(0, 5) / 10.0, QColor(50, 110, 90), true); });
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

// Paints one landscape tile from back to front: sky, clouds, scenery, verge, turf, then marks and
// shadow. The order matters, as each layer covers the loose lower edge of the one before.
QImage drawTile(int n)
{
    const Theme t = theme(n);
    QImage img = canvas(kTileSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHorizonY);
    sky.setColorAt(0, t.skyTop);
    sky.setColorAt(1, t.skyBottom);
    // The sky runs 10 px past the horizon, so the verge's top edge blends with sky and not with
    // bare canvas.
    p.fillRect(QRect(0, 0, W, kHorizonY + 10), sky);
    // Separate from the generator in drawFarLandscape, so changing the scenery's rolls moves
    // neither clouds nor tufts. Clouds and tufts share this one, however: an extra cloud would
    // shift all the tufts.
    MT19937 mt(uint32_t(77 + n));
    for (int i = 0; i < 4; ++i) {
        // One cloud per 140 px quarter of the tile. Its place and size are fixed before wrapping,
        // so the three copies match.
        const QPointF c(i * 140 + mt.MT_rand(0, 60), 24 + mt.MT_rand(0, 40));
        const double s = 0.8 + mt.MT_rand(0, 6) / 10.0;
        wrapped(p, [&] { cloud(p, c, s, t.snow ? 230 : 240); });
    }
    drawFarLandscape(p, n, t);
    // Verge between the landscape and the back fence.
    p.setPen(Qt::NoPen);
    p.setBrush(t.verge);
    // The 2 px of extra height reach under the turf, which is painted next, so no gap can show
    // between them.
    p.drawRect(QRectF(0, kHorizonY, W, kTrackTopY - kHorizonY + 2));
    // The racing surface: mown bands across, darker towards the viewer.
    QLinearGradient turf(0, kTrackTopY, 0, kTileSize.height());
    turf.setColorAt(0, t.turf.lighter(108));
    turf.setColorAt(1, t.turf.darker(108));
    p.fillRect(QRect(0, kTrackTopY, W, kTileSize.height() - kTrackTopY), turf);
    // Bands of 24 px repeat every 48, the last ending 380 px below kTrackTopY. Their alpha of 110
    // lets the turf's gradient show through, so they darken towards the viewer too.
    for (int i = 0; i < 8; ++i) {
        const double y0 = kTrackTopY + 20 + i * 48, h = 24;
        QColor c = t.turfAlt;
        c.setAlpha(110);
        p.setBrush(c);
        p.drawRect(QRectF(0, y0, W, h));
    }
    // Tufts and hoof marks, placed with wrap-around.
    for (int i = 0; i < 70; ++i) {
        // The y range keeps at least 8 px from the top of the turf, and blades rise at most 6, so
        // only the left and right edges need wrapping.
        const double x = mt.MT_rand(0, W - 1),
                     y = kTrackTopY + 8 + mt.MT_rand(0, kTileSize.height() - kTrackTopY - 16);
        const QColor c = t.snow ? QColor(200, 212, 235, 160) : t.turf.darker(125);
        wrapped(p, [&] {
            // Set inside the wrapped call, so the painter is back to no pen when the loop ends.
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
    // Ended by hand because returning img may move it out before p is destroyed, and a painter
    // must not outlive the pixels it paints on.
    p.end();
    return img;
}

// Draws one repeatable strip of fence: style 1 is brown with three rails, 2 a hedge and 0 white
// with two rails. The front strip is taller and uses thicker parts, since it stands nearer to the
// viewer.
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
        // Reaches 10 px past both sides, which pushes the rounded corners off the image and leaves
        // a straight edge at the seam.
        p.drawRoundedRect(QRectF(-10, h * 0.3, W + 20, h * 0.7), 8, 8);
        // Leaf clumps sit 14 px apart with a radius of at least 8, so neighbours overlap into an
        // unbroken top. The radius is rolled outside the wrapped call to keep the copies equal.
        for (int i = 0; i < 40; ++i) {
            const double x = i * W / 40.0;
            const double r = (8 + mt.MT_rand(0, 4)) * s;
            wrapped(p, [&] {
                p.setBrush(QColor(50 + (i % 3) * 12, 130 + (i % 4) * 8, 60));
                p.drawEllipse(QPointF(x, h * 0.36), r, r);
            });
        }
        // Blossoms run from x = 10 to about 523, clear of both edges, so they are drawn once.
        for (int i = 0; i < 12; ++i) {
            const double x = i * W / 12.0 + 10;
            p.setBrush(QColor(250, 220, 240));
            p.drawEllipse(QPointF(x, h * 0.5 + (i % 3) * 5), 2.5 * s, 2.5 * s);
        }
        p.end();
        return img;
    }
    // Only styles 0 and 1 get this far, so each choice below is between those two.
    const QColor rail = style == 1 ? QColor(150, 96, 56) : QColor(250, 250, 250);
    const QColor railShade = style == 1 ? QColor(110, 68, 40) : QColor(200, 206, 216);
    const QColor ink = style == 1 ? QColor(70, 44, 26) : QColor(120, 128, 140);
    p.setPen(QPen(ink, 1.5));
    for (int i = 0; i < posts; ++i) {
        // The half gap at the start keeps the rhythm across the seam. In front, posts are 112 px
        // apart, from 56 to 504, and the next tile's first post is again 112 px on.
        const double x = i * gap + gap / 2;
        p.setBrush(railShade);
        p.drawRoundedRect(QRectF(x - 4 * s, h * 0.18, 8 * s, h * 0.82), 2, 2);
        p.setBrush(rail);
        // The face is 6 * s wide on a post of 8 * s with the same left side, which leaves a shaded
        // strip of 2 * s on the right.
        p.drawRoundedRect(QRectF(x - 4 * s, h * 0.14, 6 * s, h * 0.84), 2, 2);
    }
    const int rails = style == 1 ? 3 : 2;
    for (int r = 0; r < rails; ++r) {
        const double y = h * (0.2 + r * (style == 1 ? 0.24 : 0.32));
        p.setBrush(rail);
        // Starting at -2 and running to W + 2 puts the outline's short ends outside the image.
        // Otherwise a vertical line would mark each join.
        p.drawRect(QRectF(-2, y, W + 4, 7 * s));
        p.setPen(Qt::NoPen);
        p.setBrush(railShade);
        p.drawRect(QRectF(-2, y + 5 * s, W + 4, 2 * s));
        // The shade strip needs no outline, but the next rail does, so the pen is put back.
        p.setPen(QPen(ink, 1.5));
    }
    if (style == 0) {
        // Red posts caps make the white rail read at a distance.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 60, 50));
        // Caps start at 0.1 * h, above the post faces at 0.14 * h, and overlap them: in front they
        // cover 9 to 15.4 while the posts begin at 12.6.
        for (int i = 0; i < posts; ++i)
            p.drawRect(QRectF(i * gap + gap / 2 - 4 * s, h * 0.1, 8 * s, 4 * s));
    }
    p.end();
    return img;
}

// Draws one starting stall. Roof, posts and stripes are the same for both states, so swapping the
// images changes only the doors.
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
            // The doors share the opening between the posts, from 12 to w - 12. Each takes half,
            // so side 0 ends exactly where side 1 begins, at w / 2.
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
        // The hinge edge keeps the closed door's span, 40 to h - 20, and the free edge sits 4 px
        // lower to suggest depth. The second polygon is the mirror image, with x replaced by w -
        // x.
        p.drawPolygon(
            QPolygonF({QPointF(12, 40), QPointF(20, 44), QPointF(20, h - 16), QPointF(12, h - 20)}));
        p.drawPolygon(QPolygonF(
            {QPointF(w - 12, 40), QPointF(w - 20, 44), QPointF(w - 20, h - 16), QPointF(w - 12, h - 20)}));
    }
    p.end();
    return img;
}

// Style 0 is a round board with a white ring, 1 a wooden plate and any other a diamond. The post
// is drawn first, from y = 50, so each board covers its top end.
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
    QColor face
        = style == 0 ? QColor(230, 60, 50) : (style == 1 ? QColor(250, 240, 210) : QColor(40, 110, 200));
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
    // Zero or a negative number leaves the board blank.
    if (number > 0) {
        const QColor ink = style == 1 ? QColor(60, 40, 20) : QColor(255, 255, 255);
        outlinedText(p, board.adjusted(0, 2, 0, 0), QString::number(number), gameFont(28), ink,
            style == 1 ? QColor(255, 255, 255, 0) : QColor(0, 0, 0, 120), style == 1 ? 0 : 1.5);
    }
    p.end();
    return img;
}

// As tall as a landscape tile, so kTrackTopY means the same height in both images and the line
// meets the turf when their tops are aligned.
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
    // Eight blocks of 14 px in turn white and red, from y = 60 down to 172. The board above ends
    // at 58, so the two outlines just meet.
    for (int i = 0; i < 8; ++i) {
        p.setBrush(i % 2 ? QColor(230, 50, 50) : QColor(255, 255, 255));
        p.drawRect(QRectF(16, 60 + i * 14, 8, 14));
    }
    p.setBrush(QColor(230, 50, 50));
    // Discs of radius 18, 11 and 5 are laid over each other, largest first, to make the rings.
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
    // Corrected before the key is built, so 0, 8 or -3 share the entry of landscape 1.
    if (n < 1 || n > 7)
        n = 1;
    return cached(QStringLiteral("track/tile/%1").arg(n), [n] { return drawTile(n); });
}

QImage fenceBack(int style)
{
    // Styles out of range go to the nearest valid one: -1 becomes 0 and 9 becomes 2.
    style = std::clamp(style, 0, 2);
    return cached(
        QStringLiteral("track/fenceBack/%1").arg(style), [style] { return drawFence(style, false); });
}

QImage fenceFront(int style)
{
    // Same limits as fenceBack, but under another key, because the two strips differ in size.
    style = std::clamp(style, 0, 2);
    return cached(
        QStringLiteral("track/fenceFront/%1").arg(style), [style] { return drawFence(style, true); });
}

QImage gate(bool open)
{
    return cached(QStringLiteral("track/gate/%1").arg(int(open)), [open] { return drawGate(open); });
}

int signPostStyleCount()
{
    // Has to match the branches in drawSign. Raising it alone would only give more diamonds, since
    // that is what any style above 1 draws.
    return 3;
}

QImage signPost(int style, int number)
{
    style = std::clamp(style, 0, signPostStyleCount() - 1);
    // Both values go into the key because both change the picture. The number is used as given,
    // without limits.
    return cached(
        QStringLiteral("track/sign/%1/%2").arg(style).arg(number), [=] { return drawSign(style, number); });
}

QImage finishPost()
{
    return cached(QStringLiteral("track/finish"), [] { return drawFinish(); });
}

} // namespace qm::art
