// Item pictures: horseshoes, treats, brushes, licences and saddles, their backgrounds and slots.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

namespace qm::art {

using namespace detail;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kItemIcons = 67;

enum class Kind { Unknown, Shoe, Treat, Brush, Paper, Saddle };

struct Entry
{
    Kind kind;
    int variant; // meaning per kind
};

// What each icon id shows.
Entry entryFor(int id)
{
    switch (id) {
    case 1: return {Kind::Shoe, 0};   // gold plated
    case 2: return {Kind::Shoe, 1};   // carbon fibre
    case 3: return {Kind::Shoe, 2};   // training
    case 4: return {Kind::Shoe, 3};   // conditions
    case 47: return {Kind::Shoe, 4};  // unsullied
    case 48: return {Kind::Shoe, 5};  // isolation
    case 58: return {Kind::Shoe, 6};  // cobalt
    case 59: return {Kind::Shoe, 7};  // freedom
    case 60: return {Kind::Shoe, 8};  // matriarch
    case 61: return {Kind::Shoe, 9};  // blue suede
    case 62: return {Kind::Shoe, 10};
    case 63: return {Kind::Shoe, 11};
    case 30: return {Kind::Brush, 0}; // star
    case 31: return {Kind::Brush, 1}; // sonic
    case 64: return {Kind::Brush, 2}; // rainbow
    case 32: return {Kind::Paper, 0}; // selling licence
    case 43: return {Kind::Paper, 1}; // DNA certificate
    // Saddles: the variant is the cloth pattern.
    case 33: return {Kind::Saddle, 2};
    case 34: return {Kind::Saddle, 1};
    case 35: return {Kind::Saddle, 4};
    case 36: return {Kind::Saddle, 10};
    case 37: return {Kind::Saddle, 5};
    case 38: return {Kind::Saddle, 6};
    case 39: return {Kind::Saddle, 7};
    case 40: return {Kind::Saddle, 13};
    case 41: return {Kind::Saddle, 15};
    case 42: return {Kind::Saddle, 11};
    case 46: return {Kind::Saddle, 12};
    case 49: return {Kind::Saddle, 14};
    case 50: return {Kind::Saddle, 3};
    case 52: return {Kind::Saddle, 9};
    case 55: return {Kind::Saddle, 8};
    default: break;
    }
    if (id >= 5 && id <= 29)
        return {Kind::Treat, id};
    for (int t : {44, 45, 51, 53, 54, 56, 57, 65, 66})
        if (id == t)
            return {Kind::Treat, id};
    return {Kind::Unknown, 0};
}

QPainterPath star(QPointF c, double r1, double r2, int points = 5)
{
    QPainterPath s;
    for (int i = 0; i < points * 2; ++i) {
        const double a = (-90 + i * 180.0 / points) * kPi / 180;
        const double r = i % 2 ? r2 : r1;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        i ? s.lineTo(pt) : s.moveTo(pt);
    }
    s.closeSubpath();
    return s;
}

void shine(QPainter &p, QPointF c, double r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawPath(star(c, r, r * 0.3, 4));
}

QPainterPath horseshoePath()
{
    QPainterPath outer;
    outer.addEllipse(QPointF(32, 30), 23, 24);
    QPainterPath inner;
    inner.addEllipse(QPointF(32, 32), 12, 14);
    QPainterPath cut;
    cut.addRect(QRectF(18, 40, 28, 30));
    QPainterPath shoe = outer.subtracted(inner).subtracted(cut);
    // Heels.
    QPainterPath heels;
    heels.addRoundedRect(QRectF(8, 36, 13, 20), 4, 4);
    heels.addRoundedRect(QRectF(43, 36, 13, 20), 4, 4);
    return shoe.united(heels).simplified();
}

void drawShoe(QPainter &p, int v)
{
    static const QColor metals[] = {QColor(250, 196, 50),  QColor(70, 74, 84),   QColor(80, 160, 230), QColor(110, 190, 90),
                                    QColor(245, 245, 250), QColor(150, 90, 210), QColor(40, 80, 200),  QColor(120, 210, 240),
                                    QColor(240, 120, 170), QColor(60, 110, 220), QColor(230, 120, 50), QColor(40, 170, 160)};
    const QColor m = metals[v % 12];
    const QPainterPath shoe = horseshoePath();
    QLinearGradient g(QPointF(10, 6), QPointF(54, 56));
    g.setColorAt(0, m.lighter(150));
    g.setColorAt(0.5, m);
    g.setColorAt(1, m.darker(150));
    inked(p, shoe, g, 3);
    // Nail holes.
    p.setPen(Qt::NoPen);
    p.setBrush(m.darker(220));
    for (int i = 0; i < 3; ++i) {
        const double a = (200 + i * 35) * kPi / 180;
        p.drawEllipse(QPointF(32 + std::cos(a) * 18, 30 + std::sin(a) * 19), 1.8, 1.8);
        p.drawEllipse(QPointF(32 - std::cos(a) * 18, 30 + std::sin(a) * 19), 1.8, 1.8);
    }
    switch (v) {
    case 1: // carbon weave
        p.setPen(QPen(QColor(120, 126, 140), 1.2));
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(12 + i * 7, 12), QPointF(18 + i * 7, 22));
        break;
    case 2: // training: a stopwatch badge
        inked(p, [] {
            QPainterPath c;
            c.addEllipse(QPointF(46, 48), 10, 10);
            return c;
        }(), QColor(255, 255, 255), 2.5);
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(46, 48), QPointF(46, 42));
        p.drawLine(QPointF(46, 48), QPointF(50, 50));
        break;
    case 3: // conditions: a little cloud and sun
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 210, 60));
        p.drawEllipse(QPointF(48, 44), 7, 7);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(42, 50), 8, 5.5);
        p.drawEllipse(QPointF(50, 51), 6, 4.5);
        break;
    case 8: // matriarch: a heart
        inked(p, [] {
            QPainterPath h;
            h.moveTo(32, 58);
            h.cubicTo(20, 50, 22, 40, 28, 40);
            h.cubicTo(31, 40, 32, 43, 32, 44);
            h.cubicTo(32, 43, 33, 40, 36, 40);
            h.cubicTo(42, 40, 44, 50, 32, 58);
            return h;
        }(), QColor(240, 70, 100), 2);
        break;
    case 7: // freedom: a feather
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(46, 48), 4, 10);
        break;
    default:
        break;
    }
    shine(p, QPointF(16, 14), 6);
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
        const double x = 22 + i * 9, y = 30 - i * 2;
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(120, 190, 255));
        p.drawRect(QRectF(x - 2, y - 12, 4, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 50));
        p.drawEllipse(QPointF(x, y - 16), 2.5, 4);
    }
}

void drawTreat(QPainter &p, int id)
{
    auto blob = [&](QPointF c, double rx, double ry, const QColor &col) {
        QPainterPath e;
        e.addEllipse(c, rx, ry);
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
            inked(p, QTransform().translate(50, 14).rotate(30 + i * 25).translate(-50, -14).map(leaf),
                  QColor(80, 180, 60), 2);
        }
        return;
    }
    case 6: // apple
        blob(QPointF(32, 36), 20, 19, QColor(220, 40, 40));
        p.setPen(QPen(QColor(110, 70, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 18), QPointF(34, 10));
        inked(p, [] {
            QPainterPath l;
            l.addEllipse(QPointF(42, 12), 7, 3.5);
            return l;
        }(), QColor(90, 190, 70), 2);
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
        for (int side : {-1, 1}) {
            QPolygonF tw;
            tw << QPointF(32 + side * 12, 32) << QPointF(32 + side * 26, 20) << QPointF(32 + side * 26, 44);
            QPainterPath t;
            t.addPolygon(tw);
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
        const QColor dough(200, 130, 70);
        QPainterPath g;
        g.addEllipse(QPointF(32, 16), 9, 9);
        g.addRoundedRect(QRectF(20, 22, 24, 24), 8, 8);
        g.addRoundedRect(QRectF(8, 26, 48, 9), 4, 4);
        g.addRoundedRect(QRectF(20, 40, 9, 18), 4, 4);
        g.addRoundedRect(QRectF(35, 40, 9, 18), 4, 4);
        inked(p, g.simplified(), id == 45 ? QColor(245, 245, 250) : dough, 3);
        p.setPen(QPen(id == 45 ? QColor(120, 160, 220) : QColor(255, 255, 255), 2, Qt::SolidLine, Qt::RoundCap));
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
        inked(p, [] {
            QPainterPath c;
            c.moveTo(12, 32);
            c.cubicTo(16, 16, 48, 16, 52, 32);
            c.cubicTo(46, 28, 44, 36, 38, 30);
            c.cubicTo(32, 36, 28, 28, 22, 34);
            c.cubicTo(18, 30, 16, 34, 12, 32);
            return c;
        }(), QColor(255, 250, 240), 2.5);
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
            inked(p, [side] {
                QPainterPath l;
                l.addEllipse(QPointF(32 + side * 9, 12), 9, 6);
                return l;
            }(), QColor(255, 210, 60), 2);
        outlinedText(p, QRectF(10, 30, 44, 28), QStringLiteral("?"), gameFont(20), QColor(255, 255, 255), kInk, 1.5);
        return;
    }
    case 24: // muffin
        inked(p, [] {
            QPainterPath c;
            c.moveTo(14, 34);
            c.lineTo(50, 34);
            c.lineTo(45, 58);
            c.lineTo(19, 58);
            c.closeSubpath();
            return c;
        }(), QColor(230, 70, 70), 3);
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
        p.drawArc(QRectF(22, 14, 20, 20), 0, 270 * 16);
        p.drawArc(QRectF(27, 19, 10, 10), 90 * 16, 270 * 16);
        return;
    case 28: // snowflake
        p.setPen(QPen(kInk, 7, Qt::SolidLine, Qt::RoundCap));
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 3; ++i) {
                const double a = i * kPi / 3;
                p.drawLine(QPointF(32 - std::cos(a) * 24, 32 - std::sin(a) * 24), QPointF(32 + std::cos(a) * 24, 32 + std::sin(a) * 24));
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
        inked(p, [] {
            QPainterPath c;
            c.moveTo(6, 34);
            c.lineTo(58, 34);
            c.lineTo(52, 52);
            c.lineTo(12, 52);
            c.closeSubpath();
            return c;
        }(), QColor(230, 170, 90), 3);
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
        int year = 0;
        for (int i = 0; i < int(std::size(cakes)); ++i)
            if (cakes[i] == id)
                year = i + 1;
        const QColor icing = QColor::fromHsvF(std::fmod(year * 0.13, 1.0), 0.45, 1.0);
        cake(p, icing, year == 0 ? 1 : 1 + year % 3);
        return;
    }
    }
}

void drawBrush(QPainter &p, int v)
{
    QPainterPath handle;
    handle.addRoundedRect(QRectF(8, 24, 48, 18), 8, 8);
    const QColor wood = v == 1 ? QColor(70, 80, 110) : QColor(170, 110, 60);
    inked(p, handle, wood, 3);
    for (int i = 0; i < 9; ++i) {
        QColor bristle = v == 2 ? QColor::fromHsvF(i / 9.0f, 0.7f, 1.0f) : QColor(245, 230, 200);
        p.setPen(QPen(kInk, 5.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13 + i * 4.7, 44), QPointF(13 + i * 4.7, 56));
        p.setPen(QPen(bristle, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13 + i * 4.7, 44), QPointF(13 + i * 4.7, 56));
    }
    if (v == 0)
        inked(p, star(QPointF(32, 33), 8, 3.5), QColor(255, 220, 60), 1.5);
    else if (v == 1) {
        p.setPen(QPen(QColor(120, 220, 255), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i)
            p.drawArc(QRectF(22 - i * 5, 6 - i * 4, 20 + i * 10, 20 + i * 8), 40 * 16, 100 * 16);
    }
    shine(p, QPointF(16, 28), 4);
}

void drawPaper(QPainter &p, int v)
{
    QPainterPath sheet;
    sheet.moveTo(12, 6);
    sheet.lineTo(44, 6);
    sheet.lineTo(54, 16);
    sheet.lineTo(54, 58);
    sheet.lineTo(12, 58);
    sheet.closeSubpath();
    inked(p, sheet, QColor(255, 250, 232), 3);
    p.setPen(QPen(QColor(190, 170, 130), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(18, 16 + i * 7), QPointF(v == 0 ? 46 : 30, 16 + i * 7));
    if (v == 0) {
        // A red seal with a star.
        QPainterPath seal;
        seal.addEllipse(QPointF(40, 46), 9, 9);
        inked(p, seal, QColor(220, 50, 50), 2.5);
        inked(p, star(QPointF(40, 46), 5, 2.2), QColor(255, 220, 100), 1);
    } else {
        // A double helix.
        p.setPen(QPen(QColor(60, 120, 220), 2.5, Qt::SolidLine, Qt::RoundCap));
        QPainterPath a, b;
        for (int i = 0; i <= 20; ++i) {
            const double y = 12 + i * 2.2, x1 = 44 + std::sin(i * 0.6) * 6, x2 = 44 - std::sin(i * 0.6) * 6;
            i ? a.lineTo(x1, y) : a.moveTo(x1, y);
            i ? b.lineTo(x2, y) : b.moveTo(x2, y);
            if (i % 3 == 0)
                p.drawLine(QPointF(x1, y), QPointF(x2, y));
        }
        p.setBrush(Qt::NoBrush);
        p.drawPath(a);
        p.setPen(QPen(QColor(230, 70, 110), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(b);
    }
}

QImage drawItemIcon(int id)
{
    const Entry e = entryFor(id);
    if (e.kind == Kind::Saddle) {
        // The cloth pattern in palette indices, fitted to the icon without smoothing.
        const QImage pat = saddlePattern(e.variant);
        QImage out(kIconSize, QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        const double s = double(kIconSize.width() - 4) / pat.width();
        const int oy = int((kIconSize.height() - pat.height() * s) / 2);
        for (int y = 0; y < kIconSize.height(); ++y)
            for (int x = 0; x < kIconSize.width(); ++x) {
                const int sx = int((x - 2) / s), sy = int((y - oy) / s);
                if (sx >= 0 && sy >= 0 && sx < pat.width() && sy < pat.height())
                    out.setPixel(x, y, pat.pixel(sx, sy));
            }
        return out;
    }
    QImage img = canvas(kIconSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (e.kind) {
    case Kind::Shoe:
        drawShoe(p, e.variant);
        break;
    case Kind::Treat:
        drawTreat(p, e.variant);
        break;
    case Kind::Brush:
        drawBrush(p, e.variant);
        break;
    case Kind::Paper:
        drawPaper(p, e.variant);
        break;
    default: {
        QPainterPath box;
        box.addRoundedRect(QRectF(10, 10, 44, 44), 8, 8);
        inked(p, box, QColor(200, 200, 210), 3);
        outlinedText(p, QRectF(10, 10, 44, 44), QStringLiteral("?"), gameFont(28), QColor(255, 255, 255), kInk, 2);
        break;
    }
    }
    p.end();
    return img;
}

} // namespace

int itemIconCount()
{
    return kItemIcons;
}

bool itemIconIsSaddle(int iconId)
{
    return entryFor(iconId).kind == Kind::Saddle;
}

QImage itemIcon(int iconId)
{
    if (iconId < 0 || iconId >= kItemIcons)
        iconId = 0;
    return cached(QStringLiteral("item/%1").arg(iconId), [iconId] { return drawItemIcon(iconId); });
}

int itemBackgroundCount()
{
    return 6;
}

QImage itemBackground(int index, bool flat)
{
    index = std::clamp(index, 0, itemBackgroundCount() - 1);
    return cached(QStringLiteral("item/bg/%1/%2").arg(index).arg(int(flat)), [=] {
        static const QColor tones[] = {QColor(236, 120, 100), QColor(110, 160, 230), QColor(120, 200, 110),
                                       QColor(190, 140, 230), QColor(225, 205, 160), QColor(200, 200, 205)};
        const QColor c = tones[index];
        QImage img = canvas(kIconSize);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(2, 2, kIconSize.width() - 4, kIconSize.height() - 4);
        if (flat) {
            p.setPen(QPen(c.darker(140), 2));
            p.setBrush(c.lighter(125));
            p.drawRoundedRect(r, 10, 10);
        } else {
            p.setPen(QPen(kInk, 2.5));
            QLinearGradient g(0, 2, 0, 62);
            g.setColorAt(0, c.lighter(140));
            g.setColorAt(1, c.darker(115));
            p.setBrush(g);
            p.drawRoundedRect(r, 10, 10);
            p.setPen(QPen(QColor(255, 255, 255, 150), 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 8, 8);
        }
        return img;
    });
}

QImage slotIcon(int slot)
{
    slot = std::clamp(slot, 0, 1);
    return cached(QStringLiteral("item/slot/%1").arg(slot), [slot] {
        // White silhouettes, tinted by the caller.
        QImage img = canvas(kIconSize);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        if (slot == 0) {
            QPainterPath s;
            s.moveTo(8, 22);
            s.cubicTo(24, 28, 40, 28, 56, 20);
            s.lineTo(56, 44);
            s.cubicTo(56, 54, 48, 54, 44, 54);
            s.lineTo(20, 54);
            s.cubicTo(12, 54, 8, 50, 8, 42);
            s.closeSubpath();
            p.drawPath(s);
            p.drawEllipse(QPointF(32, 20), 14, 7);
        } else {
            p.drawPath(horseshoePath());
        }
        return img;
    });
}

} // namespace qm::art
