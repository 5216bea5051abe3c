// Item pictures: horseshoes, treats, brushes, licences and saddles, their backgrounds and slots.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

namespace qm::art {

using namespace detail;

namespace {

constexpr double kPi = std::numbers::pi;
// Valid ids are 0 to 66, and entryFor() names none above 66. An id added beyond that needs this
// number raised, or itemIcon() will turn it into 0.
constexpr int kItemIcons = 67;

enum class Kind { Unknown, Shoe, Treat, Brush, Paper, Saddle };

// Tells drawItemIcon() which routine to use and what to hand it. The variant has no meaning
// without its kind: 1 is one particular shoe, brush, paper or saddle cloth.
struct Entry
{
    Kind kind;
    int variant; // meaning per kind
};

// What each icon id shows.
Entry entryFor(int id)
{
    switch (id) {
    case 1:
        return {Kind::Shoe, 0}; // gold plated
    case 2:
        return {Kind::Shoe, 1}; // carbon fibre
    case 3:
        return {Kind::Shoe, 2}; // training
    case 4:
        return {Kind::Shoe, 3}; // conditions
    case 47:
        return {Kind::Shoe, 4}; // unsullied
    case 48:
        return {Kind::Shoe, 5}; // isolation
    case 58:
        return {Kind::Shoe, 6}; // cobalt
    case 59:
        return {Kind::Shoe, 7}; // freedom
    case 60:
        return {Kind::Shoe, 8}; // matriarch
    case 61:
        return {Kind::Shoe, 9}; // blue suede
    case 62:
        return {Kind::Shoe, 10};
    case 63:
        return {Kind::Shoe, 11};
    case 30:
        return {Kind::Brush, 0}; // star
    case 31:
        return {Kind::Brush, 1}; // sonic
    case 64:
        return {Kind::Brush, 2}; // rainbow
    case 32:
        return {Kind::Paper, 0}; // selling licence
    case 43:
        return {Kind::Paper, 1}; // DNA certificate
    // Saddles: the variant is the cloth pattern.
    case 33:
        return {Kind::Saddle, 2};
    case 34:
        return {Kind::Saddle, 1};
    case 35:
        return {Kind::Saddle, 4};
    case 36:
        return {Kind::Saddle, 10};
    case 37:
        return {Kind::Saddle, 5};
    case 38:
        return {Kind::Saddle, 6};
    case 39:
        return {Kind::Saddle, 7};
    case 40:
        return {Kind::Saddle, 13};
    case 41:
        return {Kind::Saddle, 15};
    case 42:
        return {Kind::Saddle, 11};
    case 46:
        return {Kind::Saddle, 12};
    case 49:
        return {Kind::Saddle, 14};
    case 50:
        return {Kind::Saddle, 3};
    case 52:
        return {Kind::Saddle, 9};
    case 55:
        return {Kind::Saddle, 8};
    default:
        break;
    }
    // Treats pass their own id on as the variant, so drawTreat() tells them apart by icon id,
    // unlike the other kinds, which have small numbers of their own.
    if (id >= 5 && id <= 29)
        return {Kind::Treat, id};
    for (int t : {44, 45, 51, 53, 54, 56, 57, 65, 66})
        if (id == t)
            return {Kind::Treat, id};
    return {Kind::Unknown, 0};
}

// Corners alternate between r1 and r2, beginning at the top. With four points the step is 45
// degrees, so the first inner corner lies up and to the right.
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

// A white sparkle with slightly transparent fill. It changes the painter's pen and brush and does
// not restore them, so it is drawn last in the shoe and brush pictures.
void shine(QPainter &p, QPointF c, double r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawPath(star(c, r, r * 0.3, 4));
}

// Outline in the 64-unit square, used for the shoe items and, as a plain silhouette, for the
// horseshoe slot.
QPainterPath horseshoePath()
{
    QPainterPath outer;
    outer.addEllipse(QPointF(32, 30), 23, 24);
    QPainterPath inner;
    inner.addEllipse(QPointF(32, 32), 12, 14);
    // Removing the hole alone would leave a closed ring. This rectangle, from x = 18 to 46 and y =
    // 40 downwards, opens it at the bottom.
    QPainterPath cut;
    cut.addRect(QRectF(18, 40, 28, 30));
    QPainterPath shoe = outer.subtracted(inner).subtracted(cut);
    // Heels.
    QPainterPath heels;
    heels.addRoundedRect(QRectF(8, 36, 13, 20), 4, 4);
    heels.addRoundedRect(QRectF(43, 36, 13, 20), 4, 4);
    // The heels overlap the arms of the ring; uniting them yields one outline, so inking it draws
    // no seams where the parts meet.
    return shoe.united(heels).simplified();
}

void drawShoe(QPainter &p, int v)
{
    static const QColor metals[]
        = {QColor(250, 196, 50), QColor(70, 74, 84), QColor(80, 160, 230), QColor(110, 190, 90),
            QColor(245, 245, 250), QColor(150, 90, 210), QColor(40, 80, 200), QColor(120, 210, 240),
            QColor(240, 120, 170), QColor(60, 110, 220), QColor(230, 120, 50), QColor(40, 170, 160)};
    // The table has 12 colours and entryFor() gives shoes the variants 0 to 11, so each has its
    // own colour. The remainder keeps a larger number inside the table.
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
    // Each step places a hole on the left and its mirror image on the right. The first pair, at
    // 200 degrees, is near (15, 23.5) and (49, 23.5). At 270 degrees both fall on (32, 11), so
    // five holes are visible.
    for (int i = 0; i < 3; ++i) {
        const double a = (200 + i * 35) * kPi / 180;
        p.drawEllipse(QPointF(32 + std::cos(a) * 18, 30 + std::sin(a) * 19), 1.8, 1.8);
        p.drawEllipse(QPointF(32 - std::cos(a) * 18, 30 + std::sin(a) * 19), 1.8, 1.8);
    }
    // Variants without a case, such as 0 or 4, differ by colour alone. The extras are painted over
    // the finished shoe.
    switch (v) {
    case 1: // carbon weave
        p.setPen(QPen(QColor(120, 126, 140), 1.2));
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(12 + i * 7, 12), QPointF(18 + i * 7, 22));
        break;
    case 2: // training: a stopwatch badge
        inked(
            p,
            [] {
                QPainterPath c;
                c.addEllipse(QPointF(46, 48), 10, 10);
                return c;
            }(),
            QColor(255, 255, 255), 2.5);
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(46, 48), QPointF(46, 42));
        p.drawLine(QPointF(46, 48), QPointF(50, 50));
        break;
    case 3: // conditions: a little cloud and sun
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 210, 60));
        // The sun is drawn before the two white ellipses so that the cloud partly hides it.
        p.drawEllipse(QPointF(48, 44), 7, 7);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(42, 50), 8, 5.5);
        p.drawEllipse(QPointF(50, 51), 6, 4.5);
        break;
    case 8: // matriarch: a heart
        inked(
            p,
            [] {
                QPainterPath h;
                // Starts and ends at the lower tip (32, 58), so the outline is closed without a
                // closing call.
                h.moveTo(32, 58);
                h.cubicTo(20, 50, 22, 40, 28, 40);
                h.cubicTo(31, 40, 32, 43, 32, 44);
                h.cubicTo(32, 43, 33, 40, 36, 40);
                h.cubicTo(42, 40, 44, 50, 32, 58);
                return h;
            }(),
            QColor(240, 70, 100), 2);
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

void drawBrush(QPainter &p, int v)
{
    QPainterPath handle;
    handle.addRoundedRect(QRectF(8, 24, 48, 18), 8, 8);
    const QColor wood = v == 1 ? QColor(70, 80, 110) : QColor(170, 110, 60);
    inked(p, handle, wood, 3);
    for (int i = 0; i < 9; ++i) {
        // Dividing by 9 ends the hues at 8/9. A hue of 1 would be red again, the same as the first
        // bristle.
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
        // The arcs share the centre (32, 16) and grow outwards: the boxes are 20 by 20, then 30 by
        // 28. Running from 40 to 140 degrees keeps them symmetric about the vertical.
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
    // Text lines stop at x = 30 on the certificate, because the helix takes up x = 38 to 50.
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
        // Both strands swing 6 units around x = 44 in opposite directions, making nearly two turns
        // between y = 12 and 56. At i = 3 they are almost furthest apart, at about x = 49.8 and
        // 38.2, and a rung joins them.
        for (int i = 0; i <= 20; ++i) {
            const double y = 12 + i * 2.2, x1 = 44 + std::sin(i * 0.6) * 6, x2 = 44 - std::sin(i * 0.6) * 6;
            i ? a.lineTo(x1, y) : a.moveTo(x1, y);
            i ? b.lineTo(x2, y) : b.moveTo(x2, y);
            if (i % 3 == 0)
                p.drawLine(QPointF(x1, y), QPointF(x2, y));
        }
        // drawPath() also fills with the current brush. Without this the open strands would be
        // painted as solid shapes.
        p.setBrush(Qt::NoBrush);
        // The strands follow the loop so that they lie on top of the rungs drawn inside it.
        p.drawPath(a);
        p.setPen(QPen(QColor(230, 70, 110), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(b);
    }
}

// Makes the picture without consulting the cache; itemIcon() is the cached way in. Saddles are
// copied pixel by pixel and leave early, while the other kinds are painted.
QImage drawItemIcon(int id)
{
    const Entry e = entryFor(id);
    if (e.kind == Kind::Saddle) {
        // The cloth pattern in palette indices, fitted to the icon without smoothing.
        const QImage pat = saddlePattern(e.variant);
        // Starts fully transparent, so pixels that the pattern does not reach stay see-through.
        QImage out(kIconSize, QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        // The scale follows from the width alone, and oy then centres the scaled height. If the
        // icon were 64 wide and the pattern 30, s would be 2 and x = 10 would read column 4.
        const double s = double(kIconSize.width() - 4) / pat.width();
        const int oy = int((kIconSize.height() - pat.height() * s) / 2);
        for (int y = 0; y < kIconSize.height(); ++y)
            for (int x = 0; x < kIconSize.width(); ++x) {
                // Taking one source pixel per target pixel keeps the exact values. Blending two
                // palette indices would give a number that stands for neither colour.
                const int sx = int((x - 2) / s), sy = int((y - oy) / s);
                // The vertical position depends on the pattern's height, so this check keeps
                // pixel() inside the pattern.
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
        detail::drawTreat(p, e.variant);
        break;
    case Kind::Brush:
        drawBrush(p, e.variant);
        break;
    case Kind::Paper:
        drawPaper(p, e.variant);
        break;
    // Unknown ids get a grey box with a question mark, so a missing mapping is visible instead of
    // leaving an empty icon.
    default: {
        QPainterPath box;
        box.addRoundedRect(QRectF(10, 10, 44, 44), 8, 8);
        inked(p, box, QColor(200, 200, 210), 3);
        outlinedText(
            p, QRectF(10, 10, 44, 44), QStringLiteral("?"), gameFont(28), QColor(255, 255, 255), kInk, 2);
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

// Lets a caller pick out the icons whose pixels are cloth palette indices. An id outside the valid
// range gives false, since entryFor() reports it as Unknown.
bool itemIconIsSaddle(int iconId)
{
    return entryFor(iconId).kind == Kind::Saddle;
}

QImage itemIcon(int iconId)
{
    // Bad ids become 0, which draws the question mark, so they share the single entry item/0 and
    // do not fill the cache.
    if (iconId < 0 || iconId >= kItemIcons)
        iconId = 0;
    return cached(QStringLiteral("item/%1").arg(iconId), [iconId] { return drawItemIcon(iconId); });
}

int itemBackgroundCount()
{
    // Must equal the number of tones in itemBackground(), because the clamp there relies on it to
    // keep the index inside that table.
    return 6;
}

QImage itemBackground(int index, bool flat)
{
    // Out-of-range values take the nearest end: -3 uses the first tone and 9 the last. Doing it
    // before the key is built keeps the cache to twelve backgrounds, six tones in two styles.
    index = std::clamp(index, 0, itemBackgroundCount() - 1);
    return cached(QStringLiteral("item/bg/%1/%2").arg(index).arg(int(flat)), [=] {
        static const QColor tones[] = {QColor(236, 120, 100), QColor(110, 160, 230), QColor(120, 200, 110),
            QColor(190, 140, 230), QColor(225, 205, 160), QColor(200, 200, 205)};
        const QColor c = tones[index];
        QImage img = canvas(kIconSize);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset of 2 leaves room for the border. A pen 2.5 wide reaches 1.25 beyond the
        // rectangle, so it is not cut off at the image edge.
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
            // A second, translucent white outline 3 units further in gives the raised look. The
            // brush is cleared first so that it does not paint over the gradient.
            p.setPen(QPen(QColor(255, 255, 255, 150), 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 8, 8);
        }
        return img;
    });
}

QImage slotIcon(int slot)
{
    // Zero and below give the first silhouette, 1 and above the horseshoe, so there are two cached
    // images at most.
    slot = std::clamp(slot, 0, 1);
    return cached(QStringLiteral("item/slot/%1").arg(slot), [slot] {
        // White silhouettes, tinted by the caller.
        QImage img = canvas(kIconSize);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // White with a little transparency lets a tint set the final colour. The shapes carry no
        // ink outline, since a dark line would not take the tint.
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
