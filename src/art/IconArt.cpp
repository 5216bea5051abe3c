// Interface icons: currencies, rating star, padlock and the stable's little state pictures.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QStringList>

namespace qm::art {

using namespace detail;

namespace {

constexpr double kPi = std::numbers::pi;
// Side of the design square. Being a double, it keeps px / S fractional: a canvas 96 wide gives a
// scale of 1.5.
constexpr double S = 64;

// Builds a closed star by alternating between the outer radius r1 and the inner radius r2. It has
// points * 2 corners, so a five-pointed star has ten corners, 36 degrees apart.
QPainterPath starPath(QPointF c, double r1, double r2, int points = 5)
{
    QPainterPath s;
    for (int i = 0; i < points * 2; ++i) {
        // Starting at -90 puts the first tip straight up, because y grows downwards. With centre
        // (32, 34) and r1 = 28 that tip lands at (32, 6).
        const double a = (-90 + i * 180.0 / points) * kPi / 180;
        const double r = i % 2 ? r2 : r1;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        // The first corner must open the subpath; a lineTo() there would draw a stray edge from
        // the origin.
        i ? s.lineTo(pt) : s.moveTo(pt);
    }
    s.closeSubpath();
    return s;
}

// Shared body of both coins. It leaves its own pen and brush set on the painter, so whatever is
// drawn afterwards has to choose its own.
void coinBase(QPainter &p, const QColor &rim, const QColor &face, const QColor &shine)
{
    // The darker disc sits 3 units lower than the rim disc and is drawn first, so just a crescent
    // of it shows at the bottom and gives the coin thickness.
    QPainterPath edge;
    edge.addEllipse(QPointF(32, 34), 27, 27);
    inked(p, edge, rim.darker(130), 3);
    QPainterPath c;
    c.addEllipse(QPointF(32, 31), 27, 27);
    inked(p, c, rim, 3);
    // The gradient is centred up and to the left of the face centre (32, 31), which places the
    // highlight there. The face radius of 20 leaves a ring 7 units wide of the 27-unit rim.
    QRadialGradient g(QPointF(26, 24), 26);
    g.setColorAt(0, shine);
    g.setColorAt(1, face);
    p.setPen(QPen(rim.darker(115), 2));
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 31), 20, 20);
}

void glint(QPainter &p, QPointF c, double r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    // Four tips with an inner radius of 0.3 r make a thin sparkle: r = 7 pulls the inner corners
    // in to 2.1.
    p.drawPath(starPath(c, r, r * 0.3, 4));
}

// Drawn in the 64-unit design square, scaled to a px-wide canvas: a big icon is drawn big, not
// blown up from the small one.
QImage drawIcon(const QString &name, int px)
{
    QImage img = canvas(px, px);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in design units, and pen widths scale along with the shapes.
    // The name must already be canonical, since aliases such as "cash" match no branch below.
    p.scale(px / S, px / S);
    if (name == QLatin1String("coin")) {
        coinBase(p, QColor(240, 170, 30), QColor(250, 200, 50), QColor(255, 245, 170));
        // The text box runs from y = 8 to 54, so its middle is y = 31, the centre of the coin
        // face.
        outlinedText(p, QRectF(0, 8, S, 46), QStringLiteral("$"), gameFont(30), QColor(200, 120, 10),
            QColor(255, 240, 170), 1.5);
        glint(p, QPointF(18, 16), 7);
    } else if (name == QLatin1String("hcCoin")) {
        // The Zelcoin: a faceted violet gem set in a silver coin.
        coinBase(p, QColor(170, 180, 200), QColor(200, 210, 230), QColor(250, 252, 255));
        QPolygonF gem;
        gem << QPointF(32, 14) << QPointF(46, 26) << QPointF(40, 46) << QPointF(24, 46) << QPointF(18, 26);
        QPainterPath gp;
        gp.addPolygon(gem);
        // addPolygon() leaves the outline open; closing it adds the edge from (18, 26) back to the
        // top point, which would otherwise get no ink.
        gp.closeSubpath();
        QLinearGradient g(QPointF(20, 14), QPointF(44, 46));
        g.setColorAt(0, QColor(220, 140, 255));
        g.setColorAt(1, QColor(110, 40, 200));
        inked(p, gp, g, 2.5);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
        p.drawLine(QPointF(18, 26), QPointF(46, 26));
        p.drawLine(QPointF(32, 14), QPointF(28, 26));
        p.drawLine(QPointF(28, 26), QPointF(32, 46));
        glint(p, QPointF(40, 18), 6);
    } else if (name == QLatin1String("tokens")) {
        // A golden ticket with a star punched in.
        QPainterPath t;
        t.addRoundedRect(QRectF(6, 16, 52, 34), 6, 6);
        QPainterPath notch;
        // The notch circles are centred on the ticket's left and right edges at half height, so
        // half of each one bites into the ticket.
        notch.addEllipse(QPointF(6, 33), 6, 6);
        notch.addEllipse(QPointF(58, 33), 6, 6);
        t = t.subtracted(notch);
        QLinearGradient g(0, 16, 0, 50);
        g.setColorAt(0, QColor(255, 120, 110));
        g.setColorAt(1, QColor(210, 50, 60));
        inked(p, t, g, 3);
        p.setPen(QPen(QColor(255, 220, 200), 1.5, Qt::DashLine));
        p.drawLine(QPointF(20, 20), QPointF(20, 46));
        inked(p, starPath(QPointF(38, 33), 11, 4.6), QColor(255, 220, 70), 2);
        glint(p, QPointF(50, 20), 5);
    } else if (name == QLatin1String("star")) {
        QRadialGradient g(QPointF(28, 26), 30);
        g.setColorAt(0, QColor(255, 245, 150));
        g.setColorAt(1, QColor(250, 180, 20));
        inked(p, starPath(QPointF(32, 34), 28, 12), g, 3.5);
        glint(p, QPointF(24, 24), 5);
    } else if (name == QLatin1String("padlock") || name == QLatin1String("lock")) {
        // The shackle is drawn twice along the same lines: 9 units wide in ink, then 4.5 wide in
        // grey, which leaves an ink border of 2.25 on each side.
        p.setPen(QPen(kInk, 9, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc() counts in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse. It ends at y = 23, exactly where the two straight legs begin.
        p.drawArc(QRectF(18, 6, 28, 34), 0, 180 * 16);
        p.drawLine(QPointF(18, 23), QPointF(18, 30));
        p.drawLine(QPointF(46, 23), QPointF(46, 30));
        p.setPen(QPen(QColor(190, 196, 210), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(18, 6, 28, 34), 0, 180 * 16);
        p.drawLine(QPointF(18, 23), QPointF(18, 30));
        p.drawLine(QPointF(46, 23), QPointF(46, 30));
        // Drawn after the shackle so that it hides the ends of the legs, which reach y = 30 while
        // the body starts at y = 28.
        QPainterPath body;
        body.addRoundedRect(QRectF(10, 28, 44, 32), 7, 7);
        QLinearGradient g(0, 28, 0, 60);
        g.setColorAt(0, QColor(255, 210, 70));
        g.setColorAt(1, QColor(220, 140, 20));
        inked(p, body, g, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(32, 40), 4.5, 4.5);
        p.drawRect(QRectF(30, 41, 4, 10));
    } else if (name == QLatin1String("pedigree")) {
        // A rosette: the pedigree mark after a rating.
        for (int side : {-1, 1}) {
            // The side factor mirrors the ribbon about x = 32: the outer tip is at x = 16 for -1
            // and x = 48 for 1. The tails come first so the petals cover their upper ends.
            QPainterPath tail;
            tail.moveTo(32 + side * 4, 34);
            tail.lineTo(32 + side * 16, 62);
            tail.lineTo(32 + side * 8, 56);
            tail.lineTo(32 + side * 2, 62);
            tail.closeSubpath();
            inked(p, tail, QColor(40, 110, 210), 2.5);
        }
        QPainterPath petals;
        // Neighbouring petals overlap each other and the central disc. The winding rule counts
        // those overlaps as filled, where the default odd-even rule would turn them into holes.
        petals.setFillRule(Qt::WindingFill);
        for (int i = 0; i < 12; ++i) {
            // Twelve petals stand 30 degrees apart, the first at (49, 28).
            const double a = i * 2 * kPi / 12;
            petals.addEllipse(QPointF(32 + std::cos(a) * 17, 28 + std::sin(a) * 17), 7, 7);
        }
        petals.addEllipse(QPointF(32, 28), 18, 18);
        // simplified() merges the circles into one scalloped outline, so no ink lines cross the
        // inside of the rosette.
        inked(p, petals.simplified(), QColor(60, 140, 240), 2.5);
        QPainterPath mid;
        mid.addEllipse(QPointF(32, 28), 11, 11);
        inked(p, mid, QColor(255, 215, 70), 2);
    } else if (name == QLatin1String("bucket") || name == QLatin1String("bucketEmpty")) {
        // Both bucket names share the shape; this flag selects blue or grey and decides whether
        // the oats are added.
        const bool full = name == QLatin1String("bucket");
        p.setPen(QPen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(12, 4, 40, 34), 0, 180 * 16);
        QPainterPath b;
        b.moveTo(8, 22);
        b.lineTo(56, 22);
        b.lineTo(49, 60);
        b.lineTo(15, 60);
        b.closeSubpath();
        QLinearGradient g(8, 0, 56, 0);
        g.setColorAt(0, full ? QColor(90, 160, 240) : QColor(150, 150, 160));
        g.setColorAt(1, full ? QColor(40, 100, 200) : QColor(110, 110, 120));
        inked(p, b, g, 3);
        p.setPen(QPen(QColor(255, 255, 255, 120), 3));
        p.drawLine(QPointF(14, 30), QPointF(50, 30));
        p.drawLine(QPointF(16, 50), QPointF(48, 50));
        if (full) {
            // Oats heaped over the rim.
            QPainterPath oats;
            // With end points at y = 23 and both control points at y = 8, the heap peaks at y =
            // 11.75, above the bucket's rim at 22.
            oats.moveTo(8, 23);
            oats.cubicTo(12, 8, 52, 8, 56, 23);
            oats.closeSubpath();
            inked(p, oats, QColor(240, 200, 90), 2.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 150, 50));
            // The remainder staggers the grains over three heights: 16, 18.5 and 21. Grain 4, for
            // example, sits at (35, 18.5).
            for (int i = 0; i < 8; ++i)
                p.drawEllipse(QPointF(15 + i * 5, 16 + (i % 3) * 2.5), 2, 1.2);
        }
    } else if (name == QLatin1String("trainerHat") || name == QLatin1String("trainerHatGrey")) {
        const bool ready = name == QLatin1String("trainerHat");
        const QColor c = ready ? QColor(230, 70, 60) : QColor(150, 150, 160);
        // The brim goes down before the dome, which then covers the brim's inner end.
        QPainterPath brim;
        brim.moveTo(26, 44);
        brim.cubicTo(40, 40, 56, 42, 62, 48);
        brim.cubicTo(52, 54, 36, 52, 26, 50);
        brim.closeSubpath();
        inked(p, brim, c.darker(120), 3);
        QPainterPath dome;
        dome.moveTo(6, 48);
        dome.cubicTo(4, 18, 42, 10, 46, 46);
        dome.closeSubpath();
        QRadialGradient g(QPointF(20, 24), 36);
        g.setColorAt(0, c.lighter(140));
        g.setColorAt(1, c);
        inked(p, dome, g, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(25, 16), 4, 4);
        inked(p, starPath(QPointF(24, 36), 7, 3), ready ? QColor(255, 220, 70) : QColor(220, 220, 225), 1.5);
    } else if (name == QLatin1String("horse")) {
        QPainterPath h;
        h.moveTo(14, 60);
        h.cubicTo(14, 40, 20, 24, 30, 14);
        h.lineTo(32, 4);
        h.lineTo(38, 12);
        h.cubicTo(46, 14, 54, 26, 58, 36);
        h.cubicTo(60, 42, 54, 46, 48, 42);
        h.cubicTo(44, 40, 40, 38, 38, 40);
        h.cubicTo(36, 46, 40, 54, 44, 60);
        h.closeSubpath();
        QLinearGradient g(0, 4, 0, 60);
        g.setColorAt(0, QColor(180, 110, 60));
        g.setColorAt(1, QColor(120, 70, 36));
        inked(p, h, g, 3);
        // The mane starts at (30, 14), a corner of the head outline, and is painted over the head
        // so that it follows the neck.
        QPainterPath m;
        m.moveTo(30, 14);
        m.cubicTo(22, 24, 16, 40, 16, 58);
        m.lineTo(22, 58);
        m.cubicTo(22, 42, 26, 28, 34, 18);
        m.closeSubpath();
        inked(p, m, QColor(50, 30, 20), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(42, 24), 2.8, 2.8);
    } else if (name == QLatin1String("trophy")) {
        p.setPen(QPen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 12, 18, 18));
        p.drawEllipse(QRectF(42, 12, 18, 18));
        p.setPen(QPen(QColor(250, 190, 40), 3));
        p.drawEllipse(QRectF(4, 12, 18, 18));
        p.drawEllipse(QRectF(42, 12, 18, 18));
        QPainterPath cup;
        cup.moveTo(14, 6);
        cup.lineTo(50, 6);
        cup.cubicTo(50, 30, 40, 40, 32, 40);
        cup.cubicTo(24, 40, 14, 30, 14, 6);
        cup.closeSubpath();
        QLinearGradient g(14, 0, 50, 0);
        g.setColorAt(0, QColor(255, 230, 120));
        g.setColorAt(1, QColor(230, 150, 20));
        inked(p, cup, g, 3);
        QPainterPath foot;
        foot.addRect(QRectF(28, 40, 8, 10));
        foot.addRoundedRect(QRectF(18, 50, 28, 9), 3, 3);
        inked(p, foot.simplified(), QColor(180, 110, 40), 3);
        inked(p, starPath(QPointF(32, 20), 8, 3.5), QColor(255, 255, 255), 1.5);
    } else if (name == QLatin1String("heart")) {
        // The two halves mirror each other about x = 32. The last curve ends on the starting point
        // (32, 58), so the outline closes without an extra edge.
        QPainterPath h;
        h.moveTo(32, 58);
        h.cubicTo(4, 38, 4, 10, 22, 10);
        h.cubicTo(28, 10, 32, 16, 32, 20);
        h.cubicTo(32, 16, 36, 10, 42, 10);
        h.cubicTo(60, 10, 60, 38, 32, 58);
        QRadialGradient g(QPointF(24, 22), 36);
        g.setColorAt(0, QColor(255, 140, 150));
        g.setColorAt(1, QColor(220, 40, 70));
        inked(p, h, g, 3);
        glint(p, QPointF(20, 22), 6);
    } else if (name == QLatin1String("camera")) {
        QPainterPath body;
        body.addRoundedRect(QRectF(6, 18, 52, 36), 8, 8);
        body.addRoundedRect(QRectF(20, 10, 20, 12), 3, 3);
        inked(p, body.simplified(), QColor(70, 80, 100), 3);
        QPainterPath lens;
        lens.addEllipse(QPointF(32, 36), 12, 12);
        inked(p, lens, QColor(120, 190, 255), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(28, 32), 4, 4);
        p.setBrush(QColor(255, 90, 70));
        p.drawEllipse(QPointF(50, 25), 3, 3);
    } else {
        // Reached for a name without a branch. The icon() functions check iconNames() first, so a
        // new branch stays unreachable through them until its name is added to that list.
        p.end();
        return {};
    }
    p.end();
    return img;
}

// Folds aliases into the names drawIcon() knows. Matching is exact and case-sensitive, and a name
// that is no alias passes through unchanged, so the result still needs checking against
// iconNames().
QString canonical(const QString &name)
{
    if (name == QLatin1String("gamecash") || name == QLatin1String("cash"))
        return QStringLiteral("coin");
    if (name == QLatin1String("zelcoin") || name == QLatin1String("cash2"))
        return QStringLiteral("hcCoin");
    if (name == QLatin1String("1"))
        return QStringLiteral("pedigree");
    if (name == QLatin1String("0"))
        return QStringLiteral("lock");
    return name;
}

} // namespace

QStringList iconNames()
{
    // Acts as the gate for both icon() functions. "padlock" and "lock" are listed separately
    // although they draw the same picture, so each gets its own cache entry.
    return {QStringLiteral("coin"), QStringLiteral("hcCoin"), QStringLiteral("tokens"),
        QStringLiteral("star"), QStringLiteral("padlock"), QStringLiteral("pedigree"), QStringLiteral("lock"),
        QStringLiteral("bucket"), QStringLiteral("bucketEmpty"), QStringLiteral("trainerHat"),
        QStringLiteral("trainerHatGrey"), QStringLiteral("horse"), QStringLiteral("trophy"),
        QStringLiteral("heart"), QStringLiteral("camera")};
}

QImage icon(const QString &name)
{
    QString n = name;
    // Quotes go before the trimming, so spaces inside them are removed too: a quoted " cash " ends
    // up as "coin".
    n.remove(QLatin1Char('"'));
    n = canonical(n.trimmed());
    // Unknown names return a null image before the cache is touched.
    if (!iconNames().contains(n))
        return {};
    // The key uses the canonical name, so "cash" and "gamecash" share the entry icon/coin.
    return cached(QStringLiteral("icon/%1").arg(n), [n] { return drawIcon(n, kIconSize.width()); });
}

QImage icon(const QString &name, int px)
{
    // Small requests, zero and negative ones included, get the base image at its own size, so the
    // result can be wider than px and the caller has to scale it.
    if (px <= kIconSize.width())
        return icon(name);
    QString n = name;
    n.remove(QLatin1Char('"'));
    n = canonical(n.trimmed());
    if (!iconNames().contains(n))
        return {};
    // Clamping before the key is built bounds the image size and lets 1024 and 2000 share one
    // entry. Below that limit, each distinct px is stored as a separate image.
    px = std::min(px, 1024);
    return cached(QStringLiteral("icon/%1/%2").arg(n).arg(px), [n, px] { return drawIcon(n, px); });
}

} // namespace qm::art
