// Treat pictures of the item icons: fruit, sweets, cakes and the festive specials.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

namespace qm::art::detail {

namespace {

// Paints item icons at fixed coordinates inside a 64-unit square, choosing the picture by item id.
// Outlined shapes go through inked, and small details are laid over them with plain painter calls,
// so the order of statements decides what covers what. The cake helper serves the ids without a
// case of their own and also one plain white slice. Pen and brush are changed and not put back, so
// a caller that needs its own must save them first.
constexpr double kPi = std::numbers::pi;

// Fills a white, slightly see-through star with four long points. The eight corners lie 45 degrees
// apart, starting straight up because y grows downwards, and the odd ones are pulled in to 0.3 of
// r: with r = 5 they sit at 5 and 1.5 in turn.
void shine(QPainter &p, QPointF c, double r)
{
    QPainterPath s;
    for (int i = 0; i < 8; ++i) {
        const double a = (-90 + i * 45) * kPi / 180;
        const double rr = i % 2 ? r * 0.3 : r;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        i ? s.lineTo(pt) : s.moveTo(pt);
    }
    s.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawPath(s);
}

void cake(QPainter &p, const QColor &icing, int candles)
{
    QPainterPath slice;
    slice.moveTo(8, 30);
    slice.lineTo(56, 20);
    slice.lineTo(56, 48);
    slice.lineTo(8, 56);
    slice.closeSubpath();
    inked(p, slice, QColor(250, 220, 160), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 110, 70));
    QPolygonF jam;
    jam << QPointF(9, 42) << QPointF(55, 34) << QPointF(55, 38) << QPointF(9, 46);
    p.drawPolygon(jam);
    // The icing begins with the sponge's own two top corners, so the edges coincide; keep both in
    // step when changing the slice.
    QPainterPath top;
    top.moveTo(8, 30);
    top.lineTo(56, 20);
    top.lineTo(56, 27);
    top.cubicTo(50, 31, 46, 26, 40, 31);
    top.cubicTo(34, 35, 28, 30, 22, 35);
    top.cubicTo(16, 38, 12, 34, 8, 37);
    top.closeSubpath();
    inked(p, top, icing, 2.5);
    for (int i = 0; i < candles; ++i) {
        // Steps of 9 right and 2 up follow the slope of the top edge, which rises 10 over 48.
        // Three candles stand at (22, 30), (31, 28) and (40, 26), just below that edge, so they
        // look planted in the icing.
        const double x = 22 + i * 9, y = 30 - i * 2;
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(120, 190, 255));
        p.drawRect(QRectF(x - 2, y - 12, 4, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 50));
        p.drawEllipse(QPointF(x, y - 16), 2.5, 4);
    }
}

} // namespace

void drawTreat(QPainter &p, int id)
{
    auto blob = [&](QPointF c, double rx, double ry, const QColor &col) {
        QPainterPath e;
        e.addEllipse(c, rx, ry);
        // The bright centre is moved up and left by 0.3 of the radii, so the light seems to come
        // from there. The larger half-axis sets the reach of the fade for flat ellipses.
        QRadialGradient g(c + QPointF(-rx * 0.3, -ry * 0.3), std::max(rx, ry) * 1.3);
        g.setColorAt(0, col.lighter(140));
        g.setColorAt(1, col);
        inked(p, e, g, 3);
    };
    switch (id) {
    case 5: { // carrot
        QPainterPath c;
        c.moveTo(14, 54);
        c.cubicTo(20, 40, 36, 20, 44, 16);
        c.cubicTo(52, 20, 50, 28, 46, 30);
        c.cubicTo(36, 40, 22, 50, 14, 54);
        inked(p, c, QColor(250, 140, 30), 3);
        p.setPen(QPen(QColor(200, 100, 20), 1.5));
        p.drawLine(QPointF(30, 34), QPointF(34, 38));
        p.drawLine(QPointF(24, 42), QPointF(27, 45));
        for (int i = 0; i < 3; ++i) {
            QPainterPath leaf;
            leaf.addEllipse(QPointF(50 + i * 3, 10 + i * 3), 3, 8);
            // The translate written last applies first: the leaf moves so that (50, 14) is the
            // origin, turns, and moves back. The angles 30, 55 and 80 fan the leaves out from the
            // carrot's head.
            inked(p, QTransform().translate(50, 14).rotate(30 + i * 25).translate(-50, -14).map(leaf),
                QColor(80, 180, 60), 2);
        }
        return;
    }
    case 6: // apple
        blob(QPointF(32, 36), 20, 19, QColor(220, 40, 40));
        p.setPen(QPen(QColor(110, 70, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 18), QPointF(34, 10));
        // The lambda is called on the spot and keeps the path variable out of the switch scope.
        // Without it the case would need braces, as a switch may not jump past an initialised
        // variable.
        inked(
            p,
            [] {
                QPainterPath l;
                l.addEllipse(QPointF(42, 12), 7, 3.5);
                return l;
            }(),
            QColor(90, 190, 70), 2);
        shine(p, QPointF(24, 28), 5);
        return;
    case 7: { // watermelon slice
        QPainterPath w;
        w.moveTo(6, 24);
        w.lineTo(58, 24);
        w.cubicTo(58, 52, 6, 52, 6, 24);
        inked(p, w, QColor(70, 170, 70), 3);
        QPainterPath r;
        r.moveTo(11, 24);
        r.lineTo(53, 24);
        r.cubicTo(53, 46, 11, 46, 11, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 70, 80));
        p.drawPath(r);
        p.setBrush(kInk);
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(18 + i * 7, 30 + (i % 2) * 5), 1.5, 2.5);
        return;
    }
    case 8: // sugar cubes
        for (int i = 0; i < 3; ++i) {
            const QRectF r(8 + i * 16, 26 - (i % 2) * 10, 22, 22);
            QPainterPath c;
            c.addRoundedRect(r, 4, 4);
            inked(p, c, QColor(250, 250, 255), 3);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 225, 240));
            p.drawRect(r.adjusted(2, 14, -2, -2));
        }
        return;
    case 10:
    case 22: { // wrapped candy
        const QColor c = id == 10 ? QColor(250, 90, 160) : QColor(60, 190, 90);
        blob(QPointF(32, 32), 13, 11, c);
        // side mirrors one twist to both ends. Its point starts 12 from the centre while the ball
        // reaches 13, so no gap shows between them.
        for (int side : {-1, 1}) {
            QPolygonF tw;
            tw << QPointF(32 + side * 12, 32) << QPointF(32 + side * 26, 20) << QPointF(32 + side * 26, 44);
            QPainterPath t;
            t.addPolygon(tw);
            // addPolygon leaves the path open; closing it gives the third edge an outline too.
            t.closeSubpath();
            inked(p, t, c.lighter(120), 2.5);
        }
        p.setPen(QPen(QColor(255, 255, 255, 200), 3));
        p.drawLine(QPointF(26, 26), QPointF(36, 38));
        return;
    }
    case 12: { // candy cane
        QPainterPath cane;
        cane.moveTo(24, 58);
        cane.lineTo(24, 22);
        cane.cubicTo(24, 8, 46, 8, 46, 22);
        // The same curve is stroked three times: 12 wide in ink, 8 wide in white, which leaves 2
        // of ink on each side, then red dashes on the white. The brush must be off, or the inside
        // of the hook would be filled.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 12, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cane);
        p.setPen(QPen(QColor(255, 255, 255), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cane);
        p.setPen(QPen(QColor(230, 40, 50), 8, Qt::DashLine, Qt::FlatCap));
        p.drawPath(cane);
        return;
    }
    case 15:
    case 18:
    case 45: { // gingerbread figures
        // The three ids share one body and differ in paint: 45 gets a pale body with blue lines,
        // 18 gets green buttons instead of red, and 15 alone gets a cap.
        const QColor dough(200, 130, 70);
        QPainterPath g;
        g.addEllipse(QPointF(32, 16), 9, 9);
        g.addRoundedRect(QRectF(20, 22, 24, 24), 8, 8);
        g.addRoundedRect(QRectF(8, 26, 48, 9), 4, 4);
        g.addRoundedRect(QRectF(20, 40, 9, 18), 4, 4);
        g.addRoundedRect(QRectF(35, 40, 9, 18), 4, 4);
        inked(p, g.simplified(), id == 45 ? QColor(245, 245, 250) : dough, 3);
        p.setPen(
            QPen(id == 45 ? QColor(120, 160, 220) : QColor(255, 255, 255), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 30), QPointF(16, 30));
        p.drawLine(QPointF(48, 30), QPointF(52, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(id == 18 ? QColor(60, 170, 80) : QColor(230, 50, 60));
        p.drawEllipse(QPointF(32, 30), 2.5, 2.5);
        p.drawEllipse(QPointF(32, 37), 2.5, 2.5);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(29, 15), 1.5, 1.5);
        p.drawEllipse(QPointF(35, 15), 1.5, 1.5);
        if (id == 15) { // the jockey's cap
            QPainterPath cap;
            cap.moveTo(22, 12);
            cap.cubicTo(22, 2, 42, 2, 42, 12);
            cap.lineTo(48, 12);
            cap.lineTo(48, 14);
            cap.lineTo(22, 14);
            cap.closeSubpath();
            inked(p, cap, QColor(60, 110, 220), 2);
        }
        return;
    }
    case 17: // festive pudding
        blob(QPointF(32, 38), 22, 18, QColor(120, 60, 40));
        inked(
            p,
            [] {
                QPainterPath c;
                c.moveTo(12, 32);
                c.cubicTo(16, 16, 48, 16, 52, 32);
                c.cubicTo(46, 28, 44, 36, 38, 30);
                c.cubicTo(32, 36, 28, 28, 22, 34);
                c.cubicTo(18, 30, 16, 34, 12, 32);
                return c;
            }(),
            QColor(255, 250, 240), 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 40));
        p.drawEllipse(QPointF(30, 16), 3, 3);
        p.drawEllipse(QPointF(35, 17), 3, 3);
        return;
    case 21: { // mysterious gift
        QPainterPath box;
        box.addRoundedRect(QRectF(10, 24, 44, 34), 4, 4);
        inked(p, box, QColor(150, 80, 220), 3);
        QPainterPath lid;
        lid.addRoundedRect(QRectF(6, 18, 52, 12), 4, 4);
        inked(p, lid, QColor(170, 100, 240), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 210, 60));
        p.drawRect(QRectF(28, 18, 8, 40));
        for (int side : {-1, 1})
            inked(
                p,
                [side] {
                    QPainterPath l;
                    // The loops sit 9 to each side and are 9 in half-width, so they meet at x 32
                    // above the ribbon and touch the lid at y 18.
                    l.addEllipse(QPointF(32 + side * 9, 12), 9, 6);
                    return l;
                }(),
                QColor(255, 210, 60), 2);
        outlinedText(
            p, QRectF(10, 30, 44, 28), QStringLiteral("?"), gameFont(20), QColor(255, 255, 255), kInk, 1.5);
        return;
    }
    case 24: // muffin
        inked(
            p,
            [] {
                QPainterPath c;
                c.moveTo(14, 34);
                c.lineTo(50, 34);
                c.lineTo(45, 58);
                c.lineTo(19, 58);
                c.closeSubpath();
                return c;
            }(),
            QColor(230, 70, 70), 3);
        blob(QPointF(32, 28), 21, 14, QColor(150, 90, 50));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(32, 16), 8, 5);
        return;
    case 26: // lollypop
        p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 36), QPointF(32, 60));
        p.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 36), QPointF(32, 60));
        blob(QPointF(32, 24), 18, 18, QColor(240, 80, 90));
        p.setPen(QPen(QColor(255, 255, 255), 3));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. Two
        // three-quarter arcs with different starts suggest a swirl.
        p.drawArc(QRectF(22, 14, 20, 20), 0, 270 * 16);
        p.drawArc(QRectF(27, 19, 10, 10), 90 * 16, 270 * 16);
        return;
    case 28: // snowflake
        p.setPen(QPen(kInk, 7, Qt::SolidLine, Qt::RoundCap));
        // The first pass lays the ink of the whole star, the second the thinner blue, using the
        // pen set at the end of the first. Doing both line by line would put a later line's ink
        // across an earlier blue one. Three lines through the centre, 60 degrees apart, make six
        // arms.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 3; ++i) {
                const double a = i * kPi / 3;
                p.drawLine(QPointF(32 - std::cos(a) * 24, 32 - std::sin(a) * 24),
                    QPointF(32 + std::cos(a) * 24, 32 + std::sin(a) * 24));
            }
            p.setPen(QPen(QColor(170, 220, 255), 3.5, Qt::SolidLine, Qt::RoundCap));
        }
        return;
    case 29: { // toilet paper
        QPainterPath roll;
        roll.addRoundedRect(QRectF(12, 14, 30, 40), 8, 8);
        inked(p, roll, QColor(250, 250, 252), 3);
        QPainterPath end;
        end.addEllipse(QPointF(42, 34), 8, 20);
        inked(p, end, QColor(235, 235, 242), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(180, 150, 110));
        p.drawEllipse(QPointF(42, 34), 3, 7);
        return;
    }
    case 53: // coconut snowballs
        for (int i = 0; i < 3; ++i)
            blob(QPointF(20 + i * 12, 40 - (i % 2) * 12), 11, 11, QColor(245, 240, 235));
        return;
    case 56: // fruit tart
        inked(
            p,
            [] {
                QPainterPath c;
                c.moveTo(6, 34);
                c.lineTo(58, 34);
                c.lineTo(52, 52);
                c.lineTo(12, 52);
                c.closeSubpath();
                return c;
            }(),
            QColor(230, 170, 90), 3);
        for (int i = 0; i < 5; ++i)
            blob(QPointF(14 + i * 9, 32 - (i % 2) * 3), 6, 6,
                i % 3 == 0 ? QColor(230, 40, 60) : (i % 3 == 1 ? QColor(90, 60, 200) : QColor(100, 200, 80)));
        return;
    case 65: // white slice
        cake(p, QColor(250, 250, 255), 0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 50));
        p.drawEllipse(QPointF(36, 22), 3, 3);
        return;
    default: {
        // Birthday cakes: icing hue by the year, candles for the first few.
        static const int cakes[] = {9, 11, 13, 14, 16, 19, 20, 23, 25, 27, 44, 51, 54, 57, 66};
        // year is the one-based place in the table, so the order of the ids matters: moving one
        // changes its hue and may change its candles. An id that is not listed leaves it 0 and
        // gets hue 0 with one candle.
        int year = 0;
        for (int i = 0; i < int(std::size(cakes)); ++i)
            if (cakes[i] == id)
                year = i + 1;
        // fmod wraps the hue into the range fromHsvF accepts. Id 9 is year 1, with hue 0.13 and
        // two candles; id 23 is year 8, where 1.04 wraps to 0.04, with three candles.
        const QColor icing = QColor::fromHsvF(std::fmod(year * 0.13, 1.0), 0.45, 1.0);
        cake(p, icing, year == 0 ? 1 : 1 + year % 3);
        return;
    }
    }
}

} // namespace qm::art::detail
