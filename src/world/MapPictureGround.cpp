/*
 * Paints the ground layer of the town map, green or snowy, from plain shapes and fixed-seed random
 * scatter. makeBase runs the layers bottom to top on one painter, and later layers cover parts of
 * earlier ones, so the order of its calls is part of the picture. The courses of roads and river,
 * the plaza, the paddock and the snowmen's places are shared between the drawing code and
 * blockedMask, which keeps trees off them. drawSnowfall stands apart from makeBase and is laid on
 * by its caller.
 */
#include "world/MapPictureArt.h"

#include <algorithm>
#include <cmath>

#include "platform/Noise.h"
#include "platform/Random.h"

namespace qm::mapart {

namespace {

// Control points in picture pixels, bent into curves by smoothPath. drawRoads and blockedMask both
// read them, so a moved road takes its treeless strip along.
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

// Four roads start at this same point, typed out again in roads(), so the plaza cannot move
// without them.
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
            // Noise of 0 mixes the two colours evenly. At n = 0.2, t is 0.68 and the summer red
            // falls from 122 to 100. Past about 0.56 either way the clamp keeps the mix between a
            // and b.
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
    // The flowers go on with the tufts' random sequence, so another tuft count would move the
    // flowers too.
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
    // Each stroke is narrower than the one before and covers its middle, which leaves a border: in
    // summer 92 against 70 keeps 11 pixels of sand on either side.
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
        // Dash lengths count in pen widths: at width 3 this is 12 pixels of dash and 27 of gap,
        // before the round caps take 3 from the gap.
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
    // All edges come first and all surfaces second. Drawing each road whole would leave the edge
    // of a later road as a line across an earlier one where they meet.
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
    // Rings at 20, 36, 52 and 68; the next step, 84, equals kPlazaR and ends the loop.
    for (double r = 20; r < kPlazaR; r += 16)
        p.drawEllipse(kPlaza, r, r * 0.8);
}

void drawBridge(QPainter &p, bool snow)
{
    // The bridge is drawn around its own centre, moved to the river crossing and turned 6 degrees
    // clockwise. restore() takes that back, as the layers after it use picture coordinates.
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
            // For a positive sine both sine terms add up and the drop hangs lower: i = 1 lands
            // about 5 above the plaza centre, while for i = 4 they cancel out and leave it 22
            // above.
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
        // t is the way down the tree and also widens the spread, so the lights fill a cone: t = 0
        // gives y -70 and 8 to either side, t = 1 gives y 16 and 38.
        const double y = -70 + t * 86;
        const double half = 8 + t * 30;
        const QPointF q = kPlaza + QPointF(rng.MT_rand(-100, 100) / 100.0 * half, y);
        p.setBrush(lights[i % 4]);
        p.drawEllipse(q, 3.5, 3.5);
    }
    QPolygonF star;
    // Ten corners with radius 14 and 6 in turn make five points. Starting at -90 degrees sets the
    // first one upright, as y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 ? 6 : 14;
        star << kPlaza + QPointF(0, -76) + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    fillPoly(p, star, QColor(0xff, 0xd8, 0x40), 2.5);
}

// The parts reach from 44 above the given point to 26 below it, and the clearing of 50 by 60 in
// blockedMask has to cover that. The scarf comes after both balls because it lies over their
// joint.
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
QImage blockedMask(const std::vector<QRectF> &keepClear)
{
    constexpr int k = 4;
    QImage m(PW / k, PH / k, QImage::Format_Grayscale8);
    m.fill(0);
    QPainter p(&m);
    p.scale(1.0 / k, 1.0 / k);
    const QColor block(255, 255, 255);
    // 84 against the 40 of a drawn road leaves 22 clear pixels on either side. The brush must
    // still be unset here, or an open path would also fill the area inside its bend.
    p.setPen(QPen(block, 84, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto &r : roads())
        p.drawPath(smoothPath(r));
    p.setPen(QPen(block, 150, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(smoothPath(river()));
    p.setPen(Qt::NoPen);
    p.setBrush(block);
    p.drawEllipse(kPlaza, kPlazaR + 40, kPlazaR + 30);
    // The margins are 26 at the sides, 34 above and 46 below: a place of 100 by 80 blocks 152 by
    // 160.
    for (const QRectF &r : keepClear)
        p.drawRect(r.adjusted(-26, -34, 26, 46));
    p.drawRect(kPaddock.adjusted(-30, -30, 30, 30));
    for (const QPointF &at : kSnowmen)
        p.drawEllipse(at, 50, 60);
    p.end();
    return m;
}

void drawTrees(QPainter &p, bool snow, const std::vector<QRectF> &keepClear)
{
    const QImage mask = blockedMask(keepClear);
    // Spots off the mask count as free, so the belt may start beyond the picture's edge. A y of
    // -10 becomes row -2 and passes, while -3 is cut to row 0 and looked up.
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
        // The braces fix the order of the three draws. A rejected spot uses fewer numbers than a
        // planted one, so a change to the mask can shift the trees that follow.
        trees.push_back({q, double(rng.MT_rand(22, 34)), rng.MT_rand(0, 2) == 0, leaves[rng.MT_rand(0, 3)]});
    }
    // The limit of 560 counts the belt too, and so does the 46-pixel spacing test.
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
    // The fence goes first, so the horses are painted over it. From the centre (96, 440) they land
    // at (88, 420) and (102, 474), the lower one last.
    fence(p, kPaddock, QColor(0xa8, 0x6c, 0x3a), snow);
    horse(p, kPaddock.center() + QPointF(-8, -20), QColor(0x2a, 0x22, 0x1e), QColor(0x14, 0x10, 0x0c), false,
        0.9);
    horse(
        p, kPaddock.center() + QPointF(6, 34), QColor(0xc8, 0x7a, 0x3a), QColor(0xf2, 0xe6, 0xc8), true, 0.9);
}

} // namespace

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

// The roads go over the river and the bridge over both. The trees come last, so a crown may
// overlap what lies beside it. The fill is needed because a new QImage starts with undefined
// pixels.
QImage makeBase(bool snow, const std::vector<QRectF> &keepClear)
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
    drawTrees(p, snow, keepClear);
    p.end();
    return img;
}

} // namespace qm::mapart
