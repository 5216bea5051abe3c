// Head portraits: the head templates, the group backdrop, the halo and the hats.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

#include "platform/Random.h"
#include "platform/SpriteEffects.h"
#include "util/Utils.h"

namespace qm::art {

using namespace detail;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kHatSize = 48;

QPainterPath headShape()
{
    QPainterPath p;
    p.moveTo(50, 42);
    p.cubicTo(56, 22, 82, 16, 96, 32);
    p.cubicTo(106, 44, 114, 58, 120, 72);
    p.cubicTo(126, 88, 112, 102, 98, 98);
    p.cubicTo(86, 96, 76, 90, 68, 82);
    p.cubicTo(54, 72, 44, 60, 50, 42);
    p.closeSubpath();
    return p;
}

// The top edge from (54, 44) to (86, 62) lies inside the head, which is filled later and hides the
// joint. If the head moves, this edge must stay beneath it.
QPainterPath neckShape()
{
    QPainterPath p;
    p.moveTo(14, 128);
    p.cubicTo(18, 92, 34, 62, 54, 44);
    p.lineTo(86, 62);
    p.cubicTo(76, 84, 76, 106, 84, 128);
    p.closeSubpath();
    return p;
}

// Builds an ear upwards from its foot at base. lean shifts the tip and the control points near it
// but not the two foot corners, so the ear tilts without sliding: base (84, 26) with lean 6 puts
// the tip at (92, 0).
QPainterPath earShape(QPointF base, double lean)
{
    QPainterPath p;
    p.moveTo(base + QPointF(-8, 4));
    p.cubicTo(base + QPointF(-8 + lean, -12), base + QPointF(-2 + lean, -22), base + QPointF(2 + lean, -26));
    p.cubicTo(base + QPointF(8 + lean, -18), base + QPointF(10, -6), base + QPointF(8, 4));
    p.closeSubpath();
    return p;
}

QPainterPath maneShape(bool mare)
{
    QPainterPath p;
    const QPointF crest[] = {{58, 30}, {44, 46}, {32, 64}, {24, 84}, {18, 106}, {14, 128}};
    p.moveTo(64, 26);
    // One turn makes one lock: from a crest point out to a tip left of the midpoint, then back to
    // the next crest point. Between (58, 30) and (44, 46) the tip is (51, 38) + (-14, -4) = (37,
    // 34), or (33, 34) for a mare. The bound is one less than the number of points because crest[i
    // + 1] is read.
    for (int i = 0; i < 5; ++i) {
        const QPointF a = crest[i], b = crest[i + 1];
        const QPointF tip = (a + b) / 2 + QPointF(-14 - (mare ? 4 : 0), -4 + (i % 2) * 4);
        p.quadTo(tip + QPointF(4, -6), tip);
        p.quadTo((a + b) / 2 + QPointF(-2, 2), b);
    }
    p.lineTo(26, 128);
    p.cubicTo(30, 96, 42, 66, 62, 42);
    p.closeSubpath();
    return p;
}

QPainterPath forelock(bool mare)
{
    QPainterPath p;
    p.moveTo(64, 26);
    if (mare) {
        p.cubicTo(80, 18, 92, 30, 90, 48);
        p.cubicTo(84, 40, 80, 38, 76, 40);
        p.cubicTo(74, 34, 68, 32, 62, 36);
    } else {
        p.cubicTo(76, 20, 86, 28, 86, 40);
        p.cubicTo(80, 34, 72, 34, 62, 36);
    }
    p.closeSubpath();
    return p;
}

QImage drawHead(bool mare, bool eyesOpen)
{
    QImage img = canvas(kPortraitSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Far ear, neck, mane, head, near ear.
    inked(p, earShape(QPointF(84, 26), 6), coat(160), 3);
    QLinearGradient ng(QPointF(20, 128), QPointF(80, 50));
    ng.setColorAt(0, coat(170));
    ng.setColorAt(1, coat(215));
    const QPainterPath neck = neckShape(), head = headShape();
    // Both outlines are stroked before either fill. The fills then cover the inner half of the
    // 6-wide pen and the ink where neck and head overlap, which leaves a rim of 3 around the
    // joined shape and no line across the throat.
    p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(neck);
    p.drawPath(head);
    p.setPen(Qt::NoPen);
    p.setBrush(ng);
    p.drawPath(neck);
    QRadialGradient hg(QPointF(76, 44), 64);
    hg.setColorAt(0, coat(252));
    hg.setColorAt(0.6, coat(222));
    hg.setColorAt(1, coat(180));
    p.setBrush(hg);
    p.drawPath(head);
    // Muzzle, nostril, mouth and a cheek line.
    p.save();
    // The muzzle shade reaches x 128, past the edge of the face, so it is clipped to the head. The
    // restore lifts the clip for what follows.
    p.setClipPath(head);
    p.setBrush(coat(170));
    p.drawEllipse(QPointF(110, 86), 18, 16);
    p.restore();
    p.setBrush(grey(40));
    p.drawEllipse(QPointF(113, 78), 3.2, 4.2);
    p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(104, 93);
    mouth.quadTo(98, 96, 92, 93);
    p.drawPath(mouth);
    p.setPen(QPen(coat(150), 2.4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath cheek;
    cheek.moveTo(60, 66);
    cheek.cubicTo(66, 78, 78, 82, 86, 78);
    p.drawPath(cheek);
    p.setPen(Qt::NoPen);
    p.setBrush(coat(255));
    p.drawEllipse(QPointF(72, 40), 8, 5);

    QLinearGradient mg(QPointF(60, 20), QPointF(20, 120));
    mg.setColorAt(0, mane(240));
    mg.setColorAt(1, mane(170));
    inked(p, maneShape(mare), mg, 3);
    inked(p, earShape(QPointF(66, 28), 2), coat(200), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(150));
    // Shrinks the ear about (68, 18); the translate written last is applied first. The tip at (70,
    // 2) moves to about (68.9, 8.4), so the inner ear stays within the outer one.
    QTransform inner;
    inner.translate(68, 18);
    inner.scale(0.45, 0.6);
    inner.translate(-68, -18);
    p.drawPath(inner.map(earShape(QPointF(66, 28), 2)));
    inked(p, forelock(mare), mg, 2.5);

    // The eye, large and friendly.
    const QPointF c(86, 52);
    if (eyesOpen) {
        QPainterPath eye;
        eye.addEllipse(c, 9, 10.5);
        inked(p, eye, grey(252), 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(grey(26));
        p.drawEllipse(c + QPointF(2.5, 1.2), 6, 7.5);
        p.setBrush(grey(255));
        p.drawEllipse(c + QPointF(4.5, -2.5), 2.6, 2.6);
        p.drawEllipse(c + QPointF(0.5, 4.0), 1.3, 1.3);
        if (mare) {
            p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 3; ++i) {
                const double a = (-150 + i * 28) * kPi / 180;
                const QPointF from = c + QPointF(std::cos(a) * 9.5, std::sin(a) * 11);
                p.drawLine(from, from + QPointF(std::cos(a) * 5, std::sin(a) * 5));
            }
        }
    } else {
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath lid;
        lid.moveTo(c + QPointF(-9, 1));
        lid.quadTo(c + QPointF(0, 8), c + QPointF(9, 1));
        p.drawPath(lid);
        for (int i = 0; i < (mare ? 3 : 2); ++i)
            p.drawLine(c + QPointF(-5 + i * 5, 5), c + QPointF(-7 + i * 5, 9.5));
    }
    p.end();
    return img;
}

// Carries a palette index in the red channel at full opacity. The value is a place in a palette,
// not a shade, and means nothing on screen until paletteSwap has replaced it.
QColor idx(int i)
{
    return QColor(i, 0, 0);
}

// Birthday hats in palette indices, drawn at twice the size without smoothing.
QImage drawBirthdayHat(int h)
{
    const int s = kHatSize * 2;
    QImage img(s, s, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Smoothing must stay off: a blended edge pixel would hold a red value between two indices and
    // so point to an unrelated palette entry.
    p.setRenderHint(QPainter::Antialiasing, false);
    auto outlined = [&](const QPainterPath &path, int fill) {
        p.setPen(QPen(idx(13), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(idx(fill));
        p.drawPath(path);
    };
    if (h == 1) { // party cone with stripes and a pompom
        QPainterPath cone;
        cone.moveTo(s * 0.5, s * 0.12);
        cone.lineTo(s * 0.82, s * 0.86);
        cone.quadTo(s * 0.5, s * 0.96, s * 0.18, s * 0.86);
        cone.closeSubpath();
        outlined(cone, 4);
        p.save();
        p.setClipPath(cone);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            QPolygonF band;
            const double y = s * (0.3 + i * 0.17);
            band << QPointF(0, y) << QPointF(s, y - s * 0.12) << QPointF(s, y - s * 0.04)
                 << QPointF(0, y + s * 0.08);
            p.setBrush(idx(8));
            p.drawPolygon(band);
        }
        p.setBrush(idx(2));
        p.drawRect(QRectF(0, s * 0.82, s, s * 0.2));
        p.restore();
        QPainterPath pom;
        pom.addEllipse(QPointF(s * 0.5, s * 0.12), s * 0.1, s * 0.1);
        outlined(pom, 12);
    } else if (h == 2) { // crown
        QPainterPath crown;
        crown.moveTo(s * 0.14, s * 0.84);
        crown.lineTo(s * 0.1, s * 0.34);
        crown.lineTo(s * 0.32, s * 0.56);
        crown.lineTo(s * 0.5, s * 0.2);
        crown.lineTo(s * 0.68, s * 0.56);
        crown.lineTo(s * 0.9, s * 0.34);
        crown.lineTo(s * 0.86, s * 0.84);
        crown.closeSubpath();
        outlined(crown, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(idx(2));
        p.drawRect(QRectF(s * 0.16, s * 0.72, s * 0.68, s * 0.1));
        for (int i = 0; i < 3; ++i) {
            QPainterPath gem;
            gem.addEllipse(QPointF(s * (0.3 + i * 0.2), s * 0.77), s * 0.05, s * 0.05);
            outlined(gem, i == 1 ? 12 : 8);
        }
        // The balls cap the three spikes, so these positions repeat the crown's tips at (0.1,
        // 0.34), (0.5, 0.2) and (0.9, 0.34). Change both together.
        for (double x : {0.1, 0.5, 0.9}) {
            QPainterPath ball;
            ball.addEllipse(QPointF(s * x, s * (x == 0.5 ? 0.2 : 0.34)), s * 0.055, s * 0.055);
            outlined(ball, 8);
        }
    } else { // bobble hat
        QPainterPath dome;
        dome.moveTo(s * 0.14, s * 0.78);
        dome.cubicTo(s * 0.12, s * 0.3, s * 0.88, s * 0.3, s * 0.86, s * 0.78);
        dome.closeSubpath();
        outlined(dome, 4);
        p.save();
        p.setClipPath(dome);
        p.setPen(Qt::NoPen);
        p.setBrush(idx(8));
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(s * (0.14 + i * 0.14), s * 0.3, s * 0.06, s * 0.5));
        p.restore();
        QPainterPath brim;
        brim.addRoundedRect(QRectF(s * 0.1, s * 0.7, s * 0.8, s * 0.16), s * 0.06, s * 0.06);
        outlined(brim, 7);
        QPainterPath bobble;
        bobble.addEllipse(QPointF(s * 0.5, s * 0.28), s * 0.12, s * 0.12);
        outlined(bobble, 12);
    }
    p.end();
    return img;
}

// The mare's bow: loops in mane red, knot in coat green, so it takes the horse's colours.
QImage drawBow()
{
    QImage img = canvas(kHatSize, kHatSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(24, 24);
    for (int side : {-1, 1}) {
        QPainterPath loop;
        loop.moveTo(c);
        loop.cubicTo(c + QPointF(side * 10, -18), c + QPointF(side * 24, -12), c + QPointF(side * 20, 0));
        loop.cubicTo(c + QPointF(side * 24, 12), c + QPointF(side * 10, 16), c);
        QLinearGradient g(c + QPointF(0, -14), c + QPointF(0, 14));
        g.setColorAt(0, mane(255));
        g.setColorAt(1, mane(170));
        inked(p, loop, g, 2.2);
        QPainterPath tail;
        tail.moveTo(c + QPointF(side * 2, 4));
        tail.lineTo(c + QPointF(side * 10, 22));
        tail.lineTo(c + QPointF(side * 4, 20));
        tail.lineTo(c + QPointF(side * 0, 6));
        inked(p, tail, mane(190), 2.0);
    }
    QPainterPath knot;
    knot.addEllipse(c, 6, 7);
    inked(p, knot, coat(230), 2.2);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(255, 200));
    p.drawEllipse(c + QPointF(-10, -6), 3, 2);
    p.drawEllipse(c + QPointF(10, -6), 3, 2);
    p.end();
    return img;
}

QColor hsvColor(double h, double s, double v)
{
    // Keeps the fractional part, so hues wrap around: 1.25 becomes 0.25 and 1.0 becomes 0.
    // Saturation and value are clamped to 0 and 1 instead.
    h -= std::floor(h);
    return QColor::fromHsvF(float(h), float(std::clamp(s, 0.0, 1.0)), float(std::clamp(v, 0.0, 1.0)));
}

// The draw of the birthday hat generator: min + floor(r / (4294967295 / (max - min + 1))).
int hatDraw(MT19937 &mt, int min, int max)
{
    // The range of a 32-bit number is cut into equal parts. For 1 to 3 the divisor is 1431655765,
    // so r = 3000000000 gives about 2.1, floor 2, result 3.
    const double r = mt.next();
    const int v = min + int(std::floor(r / (4294967295.0 / double(max - min + 1))));
    // The largest draw, 4294967295, divides to exactly 3 in that example and would give 4, so the
    // result is held at max.
    return std::min(v, max);
}

} // namespace

QImage portraitHead(bool mare, bool eyesOpen)
{
    // There are at most four such pictures, still in template colours. Both flags are in the key
    // because both change the drawing.
    return cached(QStringLiteral("tpl/head/%1/%2").arg(int(mare)).arg(int(eyesOpen)),
        [=] { return drawHead(mare, eyesOpen); });
}

QImage portraitBackground()
{
    return cached(QStringLiteral("portrait/bg"), [] {
        QImage img = canvas(kPortraitSize);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(2, 2, kPortraitSize.width() - 4, kPortraitSize.height() - 4);
        QPainterPath shape;
        shape.addRoundedRect(r, 22, 22);
        QRadialGradient g(QPointF(64, 56), 90);
        g.setColorAt(0, grey(255));
        g.setColorAt(1, grey(196));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(shape);
        // Sunburst rays.
        p.save();
        p.setClipPath(shape);
        p.setBrush(grey(255, 70));
        for (int i = 0; i < 12; ++i) {
            const double a = i * 2 * kPi / 12;
            QPolygonF ray;
            ray << QPointF(64, 56) << QPointF(64 + std::cos(a) * 140, 56 + std::sin(a) * 140)
                << QPointF(64 + std::cos(a + 0.22) * 140, 56 + std::sin(a + 0.22) * 140);
            p.drawPolygon(ray);
        }
        p.restore();
        p.setPen(QPen(grey(255, 180), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 19, 19);
        p.setPen(QPen(grey(90), 2));
        p.drawRoundedRect(r, 22, 22);
        p.end();
        return img;
    });
}

QColor groupColor(int group)
{
    switch (group) {
    case 1:
        return QColor(0xFD, 0xFF, 0x5D);
    case 2:
        return QColor(0x49, 0xDA, 0x41);
    default:
        return QColor(0x71, 0xCC, 0xD6);
    }
}

QImage halo()
{
    return cached(QStringLiteral("portrait/halo"), [] {
        QImage img = canvas(kPortraitSize.width(), 40);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(72, 18);
        // Four faint strokes, 20, 16, 12 and 8 wide, lie on one another. They add up towards the
        // ring, which makes the glow fade outwards.
        for (int i = 4; i >= 1; --i) {
            p.setPen(QPen(QColor(255, 240, 150, 40), 4 + i * 4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 30, 9);
        }
        p.setPen(QPen(QColor(200, 150, 20), 7));
        p.drawEllipse(c, 30, 9);
        p.setPen(QPen(QColor(255, 222, 90), 4.5));
        p.drawEllipse(c, 30, 9);
        p.setPen(QPen(QColor(255, 250, 210), 1.6));
        p.drawArc(QRectF(c.x() - 30, c.y() - 9, 60, 18), 30 * 16, 120 * 16);
        p.end();
        return img;
    });
}

// Returns sprites that still need colour: the bow in coat and mane tones, the birthday hats as
// palette indices. The caller must recolour them to suit. An unknown name gives a null image.
QImage hatSprite(const QString &name)
{
    if (name == QLatin1String("hat_0"))
        return cached(QStringLiteral("hat/bow"), [] { return drawBow(); });
    for (int h = 1; h <= 3; ++h) {
        if (name == QStringLiteral("birthday%1").arg(h)) {
            return cached(QStringLiteral("hat/birthday/%1").arg(h), [h] {
                // Index picture at real size: the top-left pixel of each 2x2 cell.
                const QImage big = drawBirthdayHat(h);
                // Picking whole pixels keeps the indices intact; smooth scaling would average two
                // of them into a third.
                QImage out(kHatSize, kHatSize, QImage::Format_ARGB32);
                for (int y = 0; y < kHatSize; ++y)
                    for (int x = 0; x < kHatSize; ++x)
                        out.setPixel(x, y, big.pixel(x * 2, y * 2));
                return out;
            });
        }
    }
    return {};
}

BirthdayHat birthdayHat(qint64 horseId)
{
    // The id alone seeds the generator, so a horse gets the same hat each time. The four draws
    // below must keep their order and ranges, or the numbers would go to other properties and
    // existing hats would change. Ids that lie 1000000000 apart share a hat.
    MT19937 mt(uint32_t(horseId % 1000000000));
    BirthdayHat b;
    b.hat = hatDraw(mt, 1, 3);
    const int a = hatDraw(mt, 0, 20);
    const int bs = hatDraw(mt, 5, 10);
    const int c = hatDraw(mt, 5, 10);
    // Hue has 21 steps, of which 0 and 20 both end at hue 0; saturation and value lie between 0.5
    // and 1. Draws of 5, 8 and 10 mean hue 0.25, saturation 0.8 and value 1.
    b.base = hsvColor(a / 20.0, bs / 10.0, c / 10.0);
    b.second = Utils::HueShift(Utils::ColorPercent(b.base, 0.8f), 0.15f);
    return b;
}

QImage portrait(const PortraitLook &look)
{
    // look.key() must differ whenever a field that changes the drawing below differs, or two looks
    // would share one picture.
    return cached(QStringLiteral("portrait/%1").arg(look.key()), [&] {
        QImage out = canvas(kPortraitSize);
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (look.background)
            p.drawImage(0, 0, fx::multiply(portraitBackground(), groupColor(look.group)));
        QImage head = fx::colorSwap(portraitHead(look.mare, look.eyesOpen), look.col2, look.col1);
        // The red rim is added before the hat and the halo, so it follows the head alone.
        if (look.boosted)
            head = fx::glow(fx::outline(head, QColor(255, 40, 20), 2, 0.7), QColor(255, 60, 30), 5, 1.2);
        p.drawImage(0, 0, head);
        // Hat 0 is the bow in the horse's own colours, 1 to 3 are birthday hats with colours taken
        // from the look, and other values draw no hat.
        if (look.hat == 0) {
            const QImage bow = fx::colorSwap(hatSprite(QStringLiteral("hat_0")), look.col2, look.col1);
            p.drawImage(QRectF(40, 0, 38, 38), bow);
        } else if (look.hat >= 1 && look.hat <= 3) {
            // Takes the double-size picture directly. It is coloured before being scaled from 96
            // to 44, so the smoothing blends real colours and not palette indices.
            const QImage big = drawBirthdayHat(look.hat);
            const QImage coloured = fx::paletteSwap(big, saddlePalette(look.hatBase, look.hatSecond));
            p.drawImage(QRectF(52, -6, 44, 44), coloured);
        }
        if (look.gone)
            p.drawImage(0, 0, halo());
        p.end();
        return out;
    });
}

} // namespace qm::art
