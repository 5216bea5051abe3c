// Scenery pieces along the track and the sponsors' billboards.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

#include "platform/Random.h"

namespace qm::art {

using namespace detail;

namespace {

constexpr double kPi = std::numbers::pi;

// Paints either a pair of tall poplar crowns or one round fruit tree. The trunk comes first so
// that the crown hides its upper end.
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
            // The gradient is in canvas coordinates, so both crowns are lit from the same height
            // although the second stands 10 pixels higher.
            QLinearGradient g(0, 10, 0, 170);
            g.setColorAt(0, QColor(120, 200, 90));
            g.setColorAt(1, QColor(50, 130, 60));
            inked(p, crown, g, 2.5);
        }
    } else {
        const QPointF blobs[] = {{50, 90}, {100, 88}, {75, 60}, {60, 110}, {96, 112}};
        QPainterPath crown;
        // Winding fill must be set before the ellipses are merged; with the default odd-even rule,
        // overlapping areas would cancel out and leave holes in the crown.
        crown.setFillRule(Qt::WindingFill);
        for (const QPointF &b : blobs)
            crown.addEllipse(b, 36, 32);
        // Merging the ellipses into one outline keeps inked from drawing their inner edges across
        // the leaves.
        crown = crown.simplified();
        QRadialGradient g(QPointF(66, 56), 90);
        g.setColorAt(0, QColor(140, 215, 100));
        g.setColorAt(1, QColor(48, 130, 58));
        inked(p, crown, g, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 70, 60));
        for (const QPointF &a :
            {QPointF(50, 96), QPointF(96, 80), QPointF(80, 116), QPointF(112, 104), QPointF(62, 70)})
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
    // The eaves lie at y 64, four pixels below the top of the wall, so the roof covers the wall's
    // upper outline and juts out 10 pixels on either side.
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

// Also serves as the base of snowBush, which asks for no flowers; bloom is not read in that case.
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
        // The fixed seed gives the same arrangement each time the bush is drawn, so the picture
        // does not change when it has to be made again.
        MT19937 mt(7);
        for (int i = 0; i < 9; ++i) {
            const QPointF c(24 + mt.MT_rand(0, 72), 28 + mt.MT_rand(0, 36));
            p.setPen(Qt::NoPen);
            p.setBrush(bloom);
            // 1.2566 radians is 72 degrees, so the five petals are spread evenly around the
            // centre, 3.5 pixels out.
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
        // The first bale is 6 pixels shorter and starts 6 lower, so both rest on y 62. They are 54
        // wide and 54 apart, which makes them meet at x 62.
        const QRectF r(8 + i * 54, 18 + (1 - i) * 6, 54, 44 - (1 - i) * 6);
        p.setPen(QPen(QColor(120, 90, 30), 2.5));
        p.setBrush(QColor(236, 196, 90));
        p.drawRoundedRect(r, 10, 10);
        p.setPen(QPen(QColor(200, 150, 60), 2));
        // Three lines at a quarter, half and three quarters of the height suggest the straw; the
        // upright line after them is the binding.
        for (int k = 1; k < 4; ++k)
            p.drawLine(QPointF(r.left() + 6, r.top() + k * r.height() / 4),
                QPointF(r.right() - 6, r.top() + k * r.height() / 4));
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
    // Both rocks share this gradient in canvas coordinates, so the lower one begins partway down
    // and looks darker at its top.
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
        // Tiers are built from the bottom up, with bases at y 168, 132, 96 and 60 and half widths
        // of 54, 44, 34 and 24. Each is 58 high but just 36 above the last, so it covers the tip
        // of the tier below by 22 pixels.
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
        // The snow is cut to the tier's triangle, so its curve can be reshaped without spilling
        // past the branches.
        p.drawPath(snow.intersected([&] {
            QPainterPath tp;
            tp.addPolygon(t);
            return tp;
        }()));
        // The snow was painted without a pen, so the ink has to be restored or the next tier would
        // lose its outline.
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
    // The plank lines run across the whole wall and are drawn before the windows and door, which
    // then cover them.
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
    // The chimney comes after the roof because it stands in front of the slope.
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
    // Three flat white caps sit on the left, middle and right humps of the bush, the middle one
    // highest.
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
    // The scarf spans y 62 to 69 and hides the join, where the head reaches down to 68 and the
    // body begins at 64. The second rectangle is its hanging end.
    p.setBrush(QColor(220, 50, 50));
    p.drawRect(QRectF(22, 62, 36, 7));
    p.drawRect(QRectF(46, 62, 8, 20));
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(grey(40));
    // The brim starts at y 30, just above the top of the head at 32, and the crown reaches down to
    // 32 so that no gap opens between the two.
    p.drawRect(QRectF(26, 30, 28, 6));
    p.drawRect(QRectF(31, 10, 18, 22));
    p.end();
    return img;
}

// Maps a piece number to its painter. A new piece needs a case here and a wider range check in
// scenery, which otherwise turns the number away before it gets here.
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
    // Both texts are read as Latin-1 when drawn, so characters outside that set would come out
    // wrong.
    const char *name;
    const char *line;
    QColor bg, fg, accent;
};

// The position in this table is the billboard's number and also picks its mark. billboardCount
// follows the table's size, so a new row needs no other change.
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
    // The index is used unchecked; billboard brings it into range first.
    const Sponsor &s = kSponsors[i];
    QImage img = canvas(kBillboardSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = kBillboardSize.width(), h = kBillboardSize.height();
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(120, 120, 130));
    // The posts start at 0.6 of the height, behind the board, which is painted afterwards and
    // hides their upper ends.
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
        // Qt counts arcs in sixteenths of a degree, with negative spans running clockwise. From
        // 200 degrees the span of -220 goes over the top and ends at -20, leaving the horseshoe
        // open at the bottom.
        p.drawArc(QRectF(m.x() - 13, m.y() - 14, 26, 30), 200 * 16, 140 * 16 - 360 * 16);
    } else if (i % 3 == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.accent);
        QPainterPath st;
        for (int k = 0; k < 10; ++k) {
            // Even corners lie 15 pixels out and odd ones 6, at steps of 36 degrees, which gives a
            // five-pointed star with one tip upwards.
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
    // The text starts 52 pixels in, to the right of the mark, and the remaining 14 are the right
    // margin inside the frame.
    const double room = board.width() - 66;
    double px = 26;
    // Long names shrink one pixel at a time until they fit, but not below 12, so a very long one
    // could still be wider than the room.
    while (px > 12 && QFontMetricsF(gameFont(px)).horizontalAdvance(name) > room)
        px -= 1;
    outlinedText(p, QRectF(board.left() + 52, board.top() + 10, room, 40), name, gameFont(px), s.fg,
        QColor(0, 0, 0, 90), 1.5, Qt::AlignLeft | Qt::AlignVCenter);
    // The second line stays at 14 pixels whatever its length, so it has to be kept short. Its rim
    // has zero width and no opacity, which leaves plain text.
    outlinedText(p, QRectF(board.left() + 52, board.top() + 46, board.width() - 62, 30),
        QString::fromLatin1(s.line), gameFont(14, false), s.fg, QColor(0, 0, 0, 0), 0,
        Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    return img;
}

} // namespace

QImage scenery(int n)
{
    // Unknown numbers return a null image and leave the cache alone, unlike billboard, which falls
    // back to its first entry.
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
    // The key uses the corrected index, so an invalid number reuses the picture of billboard 0.
    return cached(QStringLiteral("track/billboard/%1").arg(i), [i] { return drawBillboard(i); });
}

} // namespace qm::art
