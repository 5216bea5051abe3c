// The extra parts of the special runners: wings, lightning, ornaments and the little bird.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

#include "platform/Random.h"

namespace qm::art {

using namespace detail;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kBirdFrames = 4;

// The double modulo brings negative frames into range too: with a count of 8, frame -1 becomes 7
// and the phase 0.875. The result is at least 0 and below 1.
double framePhase(int frame)
{
    const int n = gallopFrameCount();
    return double(((frame % n) + n) % n) / n;
}

// A feathered wing rooted at the withers, swept up and back; lift (radians) raises it.
void drawWing(QPainter &p, QPointF root, double lift, double scale, int shade)
{
    p.save();
    // Moving to the root before rotating and scaling makes the root the pivot, so it stays in
    // place while the wing beats.
    p.translate(root);
    p.rotate(-lift * 180 / kPi);
    p.scale(scale, scale);
    // The clamps keep dark shades valid. A shade of 205 gives a tip of (135, 175, 255).
    const QColor tip(std::max(0, shade - 70), std::max(0, shade - 30), 255);
    // Long flight feathers first, then the coverts over their roots.
    for (int i = 5; i >= 0; --i) {
        // The feathers fan from -103 degrees and length 39 at i = 5 to -168 degrees and length 64
        // at i = 0. Counting down paints the longest one last, over its neighbours.
        const double a = (-168 + i * 13) * kPi / 180;
        const double len = 64 - i * 5;
        const QPointF base(-4 - i * 3, -6 - i * 3);
        const QPointF end = base + QPointF(std::cos(a) * len, std::sin(a) * len);
        // A vector of length 7 at right angles to the feather; adding or subtracting multiples of
        // it shapes the two edges.
        const QPointF side(std::cos(a + kPi / 2) * 7, std::sin(a + kPi / 2) * 7);
        QPainterPath f;
        f.moveTo(base - side * 0.6);
        f.cubicTo(base - side * 1.3 + (end - base) * 0.4, end - side * 0.9, end);
        f.cubicTo(end + side * 0.9, base + side * 1.3 + (end - base) * 0.4, base + side * 0.6);
        f.closeSubpath();
        QLinearGradient g(base, end);
        g.setColorAt(0, grey(shade));
        g.setColorAt(1, tip);
        inked(p, f, g, 2.0);
    }
    QPainterPath covert;
    covert.moveTo(6, 4);
    covert.cubicTo(-6, -26, -30, -40, -46, -34);
    covert.cubicTo(-36, -24, -30, -14, -26, -4);
    covert.cubicTo(-14, 2, -2, 6, 6, 4);
    covert.closeSubpath();
    // The cap matters for the front wing, whose shade of 246 would otherwise reach 256.
    inked(p, covert, grey(std::min(255, shade + 10)), 2.2);
    p.setPen(QPen(grey(std::max(0, shade - 50)), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-10, -8), QPointF(-30, -24));
    p.drawLine(QPointF(-4, -2), QPointF(-20, -10));
    p.restore();
}

// One full beat per gallop cycle, swinging between -0.15 and 0.55 radians, so the last frame leads
// smoothly into the first.
double wingLift(int frame)
{
    return 0.2 + 0.35 * std::sin(2 * kPi * framePhase(frame));
}

// Draws a jagged line from a to b, taking one random number for each inner corner. The points must
// differ, since the sideways offset is divided by their distance.
void bolt(
    QPainter &p, MT19937 &mt, QPointF a, QPointF b, double width, const QColor &core, const QColor &glowCol)
{
    QPainterPath path;
    path.moveTo(a);
    // Six segments give five displaced corners; both ends stay exactly at a and b.
    const int steps = 6;
    for (int i = 1; i < steps; ++i) {
        const double t = double(i) / steps;
        const QPointF q = a + (b - a) * t;
        const QPointF d = b - a;
        const QPointF n(-d.y(), d.x());
        const double len = std::hypot(n.x(), n.y());
        // Maps a draw of 0 to 100 onto -8 to 8 pixels to either side: 75 gives 4.
        const double off = (mt.MT_rand(0, 100) - 50) / 100.0 * 16;
        path.lineTo(q + n / len * off);
    }
    path.lineTo(b);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked three times, wide and faint first and the thin core last, so the
    // glow shows around it. A width of 2.2 gives strokes of 7.7, 3.96 and 1.54.
    p.setPen(QPen(QColor(glowCol.red(), glowCol.green(), glowCol.blue(), 90), width * 3.5, Qt::SolidLine,
        Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(glowCol, width * 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(core, width * 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Draws one side's bolts and then its sparks from a single generator. The order of the draws is
// part of the picture: an extra one early on shifts everything after it.
QImage drawLightning(int frame, bool front)
{
    QImage img = canvas(kFrameWidth, kFrameHeight);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int f = int(framePhase(frame) * gallopFrameCount());
    // Seeding from the frame and side makes a frame look the same whenever it is redrawn. Frame 2
    // gives 115 in front and 17 behind.
    MT19937 mt(uint32_t(f * 7 + (front ? 101 : 3)));
    const QColor core(255, 255, 236), glowCol = front ? QColor(255, 226, 70) : QColor(120, 190, 255);
    const int bolts = front ? 2 : 3;
    for (int i = 0; i < bolts; ++i) {
        const double y = 60 + mt.MT_rand(0, 90);
        const double x0 = front ? 150 + mt.MT_rand(0, 60) : 10 + mt.MT_rand(0, 40);
        const double len = 30 + mt.MT_rand(0, 40);
        // Bolts run leftwards from x0 with a small slope. One starting at 20 with a length of 50
        // ends at -30, and the canvas clips the rest.
        bolt(p, mt, QPointF(x0, y), QPointF(x0 - len, y + mt.MT_rand(0, 30) - 15), front ? 2.2 : 3.0, core,
            glowCol);
    }
    // Sparks around the hooves.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        const QPointF c(60 + mt.MT_rand(0, 140), 150 + mt.MT_rand(0, 26));
        const double r = 1.5 + mt.MT_rand(0, 20) / 10.0;
        p.setBrush(QColor(glowCol.red(), glowCol.green(), glowCol.blue(), 120));
        p.drawEllipse(c, r * 2.2, r * 2.2);
        p.setBrush(core);
        p.drawEllipse(c, r, r);
    }
    // Painting is ended explicitly before the image is returned.
    p.end();
    return img;
}

// Ten corners 36 degrees apart alternate between r1 and r2, starting with an r1 point straight up,
// which makes a five-pointed star.
QPainterPath starPath(QPointF c, double r1, double r2)
{
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        const double a = (-90 + i * 36) * kPi / 180;
        const double r = (i % 2) ? r2 : r1;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    return s;
}

// The two sides are different ornaments: a banner behind and a garland in front. Both take their
// motion from the cycle phase.
QImage drawOrnament(int frame, bool front)
{
    QImage img = canvas(kFrameWidth, kFrameHeight);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = framePhase(frame);
    if (!front) {
        // A streaming banner of stars behind the horse.
        QPainterPath ribbon;
        const double wave = 6 * std::sin(2 * kPi * t);
        // The end at x = 118 has no wave term and stays fixed, while the far end moves up and down
        // by up to 6 pixels.
        ribbon.moveTo(118, 78);
        ribbon.cubicTo(90, 50 + wave, 50, 70 - wave, 8, 48 + wave);
        ribbon.lineTo(12, 66 + wave);
        ribbon.cubicTo(52, 88 - wave, 92, 68 + wave, 118, 92);
        ribbon.closeSubpath();
        QLinearGradient g(QPointF(118, 80), QPointF(8, 56));
        g.setColorAt(0, QColor(140, 80, 230));
        g.setColorAt(1, QColor(80, 180, 255, 120));
        inked(p, ribbon, g, 2.0);
        for (int i = 0; i < 5; ++i) {
            const double x = 24 + i * 20 + 8 * t;
            // Each star lags its neighbour by a fifth of a cycle, so the five together span one
            // full wave.
            const double y = 60 + 5 * std::sin(2 * kPi * (t + i * 0.2));
            inked(p, starPath(QPointF(x, y), 6, 2.6), QColor(255, 236, 120), 1.2);
        }
    } else {
        // A flower garland around the neck.
        const QPointF pts[] = {{160, 76}, {168, 88}, {174, 100}, {176, 112}, {170, 122}};
        // Paired with pts by index, so both arrays and the loop bound of 5 must change together.
        const QColor petals[] = {QColor(255, 110, 150), QColor(255, 220, 90), QColor(120, 200, 255),
            QColor(255, 150, 60), QColor(200, 120, 255)};
        const double sway = 2 * std::sin(2 * kPi * t);
        for (int i = 0; i < 5; ++i) {
            const QPointF c = pts[i] + QPointF(sway, 0);
            for (int k = 0; k < 5; ++k) {
                // Petals sit 72 degrees apart, and the phase turns the whole flower as the cycle
                // runs.
                const double a = k * 2 * kPi / 5 + t * 2;
                QPainterPath petal;
                petal.addEllipse(c + QPointF(std::cos(a) * 4.5, std::sin(a) * 4.5), 4, 4);
                inked(p, petal, petals[i], 1.2);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 250, 220));
            p.drawEllipse(c, 2.6, 2.6);
        }
    }
    p.end();
    return img;
}

// In flight the wing follows a sine over the frame number: frames 0 to 3 give a flap of 0, 1, 0
// and -1. Parts are painted back to front, so moving a block changes what covers what.
QImage drawBird(int frame, bool flying)
{
    QImage img = canvas(kBirdSize.width(), kBirdSize.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Facing left; feet at the bottom centre.
    const double flap = flying ? std::sin(2 * kPi * frame / kBirdFrames) : -0.2;
    // Most parts are placed relative to this centre, so the 4 pixel rise in flight carries them
    // along.
    const QPointF body(24, flying ? 22 : 26);
    // Tail.
    QPainterPath tail;
    tail.moveTo(body + QPointF(8, 0));
    tail.lineTo(body + QPointF(20, -6));
    tail.lineTo(body + QPointF(20, 2));
    tail.closeSubpath();
    inked(p, tail, QColor(60, 120, 200), 1.6);
    // Back wing.
    auto wing = [&](double lift, const QColor &c) {
        QPainterPath w;
        w.moveTo(body + QPointF(-2, -2));
        // A larger lift raises the wing by pulling these points up: the tip is 14 pixels above the
        // body centre at lift 1 and 6 below it at -1.
        w.cubicTo(body + QPointF(4, -10 - 12 * lift), body + QPointF(14, -8 - 14 * lift),
            body + QPointF(16, -4 - 10 * lift));
        w.cubicTo(body + QPointF(10, 0), body + QPointF(4, 2), body + QPointF(-2, -2));
        inked(p, w, c, 1.6);
    };
    // Painted before the body, which hides its root. The near wing comes after the body and head,
    // and beats a little wider.
    if (flying)
        wing(flap * 0.8, QColor(50, 100, 180));
    QPainterPath b;
    b.addEllipse(body, 11, 8.5);
    // The gradient centre is shifted up and left so the light falls on the side the bird faces.
    QRadialGradient g(body + QPointF(-3, -3), 12);
    g.setColorAt(0, QColor(120, 190, 255));
    g.setColorAt(1, QColor(50, 120, 220));
    inked(p, b, g, 1.8);
    // Breast.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 80));
    p.drawEllipse(body + QPointF(-5, 3), 6, 4.5);
    // Head.
    QPainterPath head;
    head.addEllipse(body + QPointF(-9, -7), 6.5, 6.5);
    inked(p, head, QColor(80, 150, 235), 1.8);
    p.setBrush(grey(250));
    p.drawEllipse(body + QPointF(-11, -8.5), 2.4, 2.4);
    p.setBrush(grey(20));
    p.drawEllipse(body + QPointF(-11.6, -8.5), 1.3, 1.3);
    QPainterPath beak;
    beak.moveTo(body + QPointF(-14.5, -8));
    beak.lineTo(body + QPointF(-21, -5.5));
    beak.lineTo(body + QPointF(-14.5, -4.5));
    beak.closeSubpath();
    inked(p, beak, QColor(255, 200, 60), 1.2);
    wing(flying ? flap : -0.1, QColor(70, 140, 230));
    // The legs start at the body but end at fixed points one pixel above the image height, so the
    // feet stay on the bottom edge.
    if (!flying) {
        p.setPen(QPen(QColor(230, 140, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(body + QPointF(-2, 7), QPointF(22, kBirdSize.height() - 1));
        p.drawLine(body + QPointF(3, 7), QPointF(27, kBirdSize.height() - 1));
    }
    p.end();
    return img;
}

// Turns a frame number into a cycle index for cache keys. Adding 0.5 rounds to the nearest index,
// so a division that lands just short of a whole number does not slip to the previous frame. With
// a count of 8, frame 9 gives 1.
int frameKey(int frame)
{
    return int(framePhase(frame) * gallopFrameCount() + 0.5) % gallopFrameCount();
}

} // namespace

// The wrapped index is used for both the key and the drawing, so frames a whole cycle apart share
// one key. Anything else that came to affect the picture would have to join the key as well.
QImage wingBack(int frame)
{
    const int f = frameKey(frame);
    return cached(QStringLiteral("special/wingBack/%1").arg(f), [f] {
        QImage img = canvas(kFrameWidth, kFrameHeight);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The far wing is smaller and greyer than the near one and its lift is 0.15 lower, so the
        // two do not line up exactly.
        drawWing(p, QPointF(150, 70), wingLift(f) - 0.15, 1.0, 205);
        return img;
    });
}

QImage wingFront(int frame)
{
    const int f = frameKey(frame);
    return cached(QStringLiteral("special/wingFront/%1").arg(f), [f] {
        QImage img = canvas(kFrameWidth, kFrameHeight);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        drawWing(p, QPointF(144, 76), wingLift(f), 1.15, 246);
        return img;
    });
}

// Shares drawLightning with lightningFront; the separate key prefixes keep the two sides from
// replacing each other.
QImage lightningBehind(int frame)
{
    const int f = frameKey(frame);
    return cached(QStringLiteral("special/boltBack/%1").arg(f), [f] { return drawLightning(f, false); });
}

QImage lightningFront(int frame)
{
    const int f = frameKey(frame);
    return cached(QStringLiteral("special/boltFront/%1").arg(f), [f] { return drawLightning(f, true); });
}

QImage ornamentBack(int frame)
{
    const int f = frameKey(frame);
    return cached(QStringLiteral("special/ornBack/%1").arg(f), [f] { return drawOrnament(f, false); });
}

QImage ornamentFront(int frame)
{
    const int f = frameKey(frame);
    return cached(QStringLiteral("special/ornFront/%1").arg(f), [f] { return drawOrnament(f, true); });
}

int birdFlyFrameCount()
{
    return kBirdFrames;
}

// Wraps by the bird's own frame count, not the gallop's, and accepts negative numbers: -1 gives
// frame 3.
QImage birdFly(int frame)
{
    const int f = ((frame % kBirdFrames) + kBirdFrames) % kBirdFrames;
    return cached(QStringLiteral("bird/fly/%1").arg(f), [f] { return drawBird(f, true); });
}

// The standing pose does not depend on the frame, so a single fixed key is enough.
QImage birdStand()
{
    return cached(QStringLiteral("bird/stand"), [] { return drawBird(0, false); });
}

} // namespace qm::art
