// The horse: a side view built from parts (body, neck, head, mane, tail, four legs), posed per
// frame and drawn as a red/green-marked grey template.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace qm::art {

using namespace detail;

namespace {

// Builds the horse templates from fixed outlines and a few joint angles. A pose is made for
// standing or for one moment of the stride, shifted so its lowest hoof meets the ground line, and
// then painted from the far side to the near side. The finished pictures go through the cache
// under a key naming the pose. Saddle positions are computed from the same poses and the same body
// transform, so a saddle drawn separately lands on the back; a change to that transform has to be
// made in the drawing, the hoof measurement and the saddle calculation together.
constexpr double kPi = std::numbers::pi;
// A stride is divided evenly by this count, so raising it samples the same motion more finely and
// does not lengthen it.
constexpr int kGallopFrames = 10;

// One leg: the joint at the top, the angle of the upper and lower segment from straight down
// (positive swings the hoof forward, towards +x).
struct Leg
{
    QPointF top;
    // Both angles are in radians and measured from vertical, so the lower one does not add to the
    // upper. Equal values give a straight leg.
    double upper = 0, lower = 0;
    double upperLen = 32, lowerLen = 34;
    double widthTop = 22, widthKnee = 15, widthFoot = 12;
};

struct HorsePose
{
    double bodyDy = 0; // bob of the whole body
    double pitch = 0; // body tilt in radians (positive = nose down)
    double neckAngle = 0; // neck and head rotation about the withers
    double tailAngle = 0; // tail rotation about its root (negative lifts it backwards)
    double tailFlow = 0; // 0 hanging, 1 streaming
    double maneFlow = 0;
    Leg farHind, farFore, nearHind, nearFore;
    bool eyesOpen = true;
};

// Joints in frame pixels with the horse facing +x and y growing downwards, before bob and tilt are
// applied.
const QPointF kHip(88, 100);
const QPointF kShoulder(160, 104);
const QPointF kWithers(150, 80);
const QPointF kTailRoot(70, 84);

QPointF legKnee(const Leg &l)
{
    return l.top + QPointF(std::sin(l.upper) * l.upperLen, std::cos(l.upper) * l.upperLen);
}

QPointF legFoot(const Leg &l)
{
    return legKnee(l) + QPointF(std::sin(l.lower) * l.lowerLen, std::cos(l.lower) * l.lowerLen);
}

// A tapered limb segment as a closed polygon, rounded at both ends.
QPainterPath segment(QPointF a, QPointF b, double wa, double wb)
{
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(a, wa / 2, wa / 2);
    path.addEllipse(b, wb / 2, wb / 2);
    // Coinciding ends have no direction, and the normal below would divide by zero, so only the
    // two circles are returned.
    if (len < 0.01)
        return path;
    const QPointF n(-d.y() / len, d.x() / len);
    QPolygonF quad;
    quad << a + n * (wa / 2) << b + n * (wb / 2) << b - n * (wb / 2) << a - n * (wa / 2);
    path.addPolygon(quad);
    path.closeSubpath();
    return path;
}

QPainterPath legPath(const Leg &l)
{
    const QPointF k = legKnee(l), f = legFoot(l);
    QPainterPath p = segment(l.top, k, l.widthTop, l.widthKnee);
    p.addPath(segment(k, f, l.widthKnee, l.widthFoot));
    return p.simplified();
}

// Follows the direction of the lower segment, starting 3 pixels above the foot point and ending 6
// below it. The leg therefore reaches further than legFoot() says, which is why lowestHoof()
// measures the hoof too. The minimum of 1.0 keeps a zero-length segment from dividing by zero.
QPainterPath hoofPath(const Leg &l)
{
    const QPointF k = legKnee(l), f = legFoot(l);
    const QPointF d = (f - k) / std::max(1.0, std::hypot((f - k).x(), (f - k).y()));
    const QPointF n(-d.y(), d.x());
    const QPointF a = f - d * 3, b = f + d * 6;
    QPainterPath p;
    p.moveTo(a + n * 6.5);
    p.lineTo(b + n * 7.5);
    p.lineTo(b - n * 6.5);
    p.lineTo(a - n * 6);
    p.closeSubpath();
    return p;
}

QPainterPath bodyPath()
{
    QPainterPath p;
    // Barrel from the rump to the chest, with a slight dip of the back.
    p.moveTo(62, 96);
    p.cubicTo(60, 74, 78, 66, 100, 72);
    p.cubicTo(118, 77, 134, 77, 150, 72);
    p.cubicTo(172, 66, 186, 84, 182, 104);
    p.cubicTo(179, 122, 164, 128, 150, 124);
    p.cubicTo(130, 130, 110, 130, 96, 124);
    p.cubicTo(74, 128, 62, 116, 62, 96);
    p.closeSubpath();
    return p;
}

// The lower end reaches into the barrel, so the body fill painted over it hides the joint, also
// when the neck is turned.
QPainterPath neckPath()
{
    QPainterPath p;
    p.moveTo(134, 82);
    p.cubicTo(154, 66, 172, 44, 188, 30);
    p.lineTo(218, 50);
    p.cubicTo(206, 70, 196, 96, 186, 116);
    p.cubicTo(166, 118, 144, 104, 134, 82);
    p.closeSubpath();
    return p;
}

QPainterPath headPath()
{
    QPainterPath p;
    p.moveTo(188, 36);
    p.cubicTo(194, 24, 212, 22, 222, 32);
    p.cubicTo(230, 42, 238, 54, 244, 64);
    p.cubicTo(249, 72, 244, 82, 234, 82);
    p.cubicTo(226, 82, 218, 76, 210, 70);
    p.cubicTo(200, 62, 186, 52, 188, 36);
    p.closeSubpath();
    return p;
}

QPainterPath earPath()
{
    QPainterPath p;
    p.moveTo(196, 30);
    p.cubicTo(194, 18, 198, 10, 202, 6);
    p.cubicTo(208, 12, 210, 22, 208, 30);
    p.closeSubpath();
    return p;
}

QPainterPath manePath(double flow)
{
    // Tufts along the crest from the poll to the withers, blown back by flow.
    QPainterPath p;
    const QPointF crest[] = {{194, 26}, {184, 38}, {172, 50}, {160, 62}, {148, 74}, {138, 82}};
    p.moveTo(200, 22);
    for (int i = 0; i < 5; ++i) {
        const QPointF a = crest[i], b = crest[i + 1];
        const QPointF mid = (a + b) / 2;
        // At flow 0 a tip lies 10 pixels behind and 4 below the middle of its crest piece; at flow
        // 1 it lies 18 behind and 2 above. Odd tufts hang 3 pixels lower, so the edge looks
        // uneven.
        const QPointF tip = mid + QPointF(-10 - 8 * flow, -2 + 6 * (1 - flow) + (i % 2) * 3);
        p.quadTo(tip + QPointF(4, -6), tip);
        p.quadTo(mid + QPointF(-2, 2), b);
    }
    p.lineTo(150, 84);
    p.cubicTo(166, 70, 180, 52, 196, 34);
    p.closeSubpath();
    return p;
}

QPainterPath forelockPath()
{
    QPainterPath p;
    p.moveTo(200, 22);
    p.cubicTo(210, 22, 216, 30, 214, 40);
    p.cubicTo(210, 34, 204, 32, 198, 34);
    p.closeSubpath();
    return p;
}

QPainterPath tailPath(double flow)
{
    // Drawn at the root (0, 0) pointing down and back; flow lengthens and spreads it.
    QPainterPath p;
    const double len = 58 + 4 * flow;
    p.moveTo(4, -4);
    p.cubicTo(-10, 4, -16 - 6 * flow, len * 0.5, -14 - 10 * flow, len);
    p.cubicTo(-8, len - 6, -2, len + 2, 2, len - 4);
    p.cubicTo(4, len - 14, 8, len * 0.5, 10, 6);
    p.closeSubpath();
    return p;
}

// Uses the same length formula as tailPath(), ending 8 and 10 pixels short of it. Change both
// together or the strands leave the tail. The curves are open and meant for a pen without a brush.
QPainterPath tailStrands(double flow)
{
    QPainterPath p;
    const double len = 58 + 4 * flow;
    p.moveTo(0, 8);
    p.cubicTo(-6, len * 0.4, -8 - 6 * flow, len * 0.7, -8 - 8 * flow, len - 8);
    p.moveTo(5, 10);
    p.cubicTo(2, len * 0.4, 0, len * 0.7, -2, len - 10);
    return p;
}

void drawLeg(QPainter &p, const Leg &l, int shade)
{
    const QPainterPath path = legPath(l);
    QLinearGradient g(l.top, legFoot(l));
    g.setColorAt(0, coat(shade));
    // The leg darkens by 60 towards the foot but not below 40. Shade 150 runs down to 90 and takes
    // the darker hoof, 64.
    g.setColorAt(1, coat(std::max(40, shade - 60)));
    inked(p, path, g, 3.0);
    inked(p, hoofPath(l), grey(shade > 180 ? 86 : 64), 2.5);
}

// The position is fixed in head coordinates, so the caller's transform must already place the
// head. Pen and brush are left changed.
void drawEye(QPainter &p, bool open)
{
    const QPointF c(214, 42);
    if (open) {
        QPainterPath eye;
        eye.addEllipse(c, 6.5, 7.5);
        inked(p, eye, grey(250), 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(grey(28));
        p.drawEllipse(c + QPointF(1.8, 0.8), 4.2, 5.2);
        p.setBrush(grey(255));
        p.drawEllipse(c + QPointF(3.2, -1.8), 1.8, 1.8);
        p.drawEllipse(c + QPointF(0.4, 2.8), 0.9, 0.9);
    } else {
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath lid;
        lid.moveTo(c + QPointF(-6, 0));
        lid.quadTo(c + QPointF(0, 5), c + QPointF(6.5, 0));
        p.drawPath(lid);
        p.drawLine(c + QPointF(-4, 3), c + QPointF(-6, 6));
        p.drawLine(c + QPointF(0, 4.2), c + QPointF(-0.5, 7.5));
    }
}

void drawHead(QPainter &p, const HorsePose &pose)
{
    const QPainterPath head = headPath();
    QLinearGradient hg(QPointF(200, 24), QPointF(240, 80));
    hg.setColorAt(0, coat(235));
    hg.setColorAt(1, coat(190));
    // The ear is inked before the head, so the head's fill covers its lower edge and the ear seems
    // to grow out of the skull.
    inked(p, earPath(), coat(175), 3.0);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(grey(160));
    QPainterPath inner;
    inner.moveTo(199, 27);
    inner.cubicTo(198, 19, 200, 14, 202, 12);
    inner.cubicTo(205, 17, 206, 22, 205, 27);
    p.drawPath(inner);
    p.restore();
    inked(p, head, hg, 3.0);
    // Muzzle shade and nostril.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(coat(160));
    QPainterPath muzzle;
    muzzle.moveTo(232, 58);
    muzzle.cubicTo(240, 60, 248, 70, 244, 78);
    muzzle.cubicTo(240, 83, 230, 82, 224, 77);
    muzzle.cubicTo(226, 70, 228, 62, 232, 58);
    // Keeps the muzzle shade inside the head's outline. The restore below drops the clip again,
    // otherwise everything drawn later would be cut to the head as well.
    p.setClipPath(head);
    p.drawPath(muzzle);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(grey(40));
    p.drawEllipse(QPointF(238.5, 66.5), 2.6, 3.4);
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(236, 77), QPointF(230, 76));
    // Cheek highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(coat(250));
    p.drawEllipse(QPointF(206, 52), 6, 4);
    drawEye(p, pose.eyesOpen);
    QLinearGradient mg(QPointF(200, 20), QPointF(214, 40));
    mg.setColorAt(0, mane(235));
    mg.setColorAt(1, mane(180));
    inked(p, forelockPath(), mg, 2.5);
}

QImage drawHorse(const HorsePose &pose)
{
    QImage img = canvas(kFrameWidth, kFrameHeight);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Painted before any transform, so the shadow stays on the ground while the body bobs and
    // tilts above it.
    shadowEllipse(p, QRectF(54, 166, 150, 20), 70);

    // Qt applies the last transform call to the points first: the horse is tilted about (124,
    // 100), the middle of the body, and then moved by the bob. lowestHoof() and
    // computeSaddleCentre() repeat this tilt.
    p.translate(0, pose.bodyDy);
    p.translate(124, 100);
    p.rotate(pose.pitch * 180 / kPi);
    p.translate(-124, -100);

    // Tail behind everything.
    p.save();
    p.translate(kTailRoot);
    // Rotation is about the root. A positive angle turns the hanging tail towards -x, so the
    // gallop's angles around 0.85, nearly 49 degrees, carry it out behind the horse.
    p.rotate(pose.tailAngle * 180 / kPi);
    QLinearGradient tg(QPointF(0, 0), QPointF(0, 70));
    tg.setColorAt(0, mane(220));
    tg.setColorAt(1, mane(150));
    inked(p, tailPath(pose.tailFlow), tg, 3.0);
    p.setPen(QPen(mane(120), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tailStrands(pose.tailFlow));
    p.restore();

    // Far legs, in shade.
    drawLeg(p, pose.farHind, 150);
    drawLeg(p, pose.farFore, 150);

    // Body, neck and near legs share one outline: ink all of them first, then fill.
    QPainterPath neck = neckPath();
    QTransform neckT;
    neckT.translate(kWithers.x(), kWithers.y());
    neckT.rotate(pose.neckAngle * 180 / kPi);
    neckT.translate(-kWithers.x(), -kWithers.y());
    const QPainterPath body = bodyPath();
    const QPainterPath nearHind = legPath(pose.nearHind), nearFore = legPath(pose.nearFore);
    const QPainterPath neckMoved = neckT.map(neck);
    // The pen is centred on each outline, so 3 of its 6 pixels lie outside. The fills cover the
    // inner half and the lines where parts overlap, which leaves one contour around the whole
    // group.
    p.setPen(QPen(kInk, 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const QPainterPath *path : {&body, &neckMoved, &nearHind, &nearFore})
        p.drawPath(*path);

    p.setPen(Qt::NoPen);
    QRadialGradient bg(QPointF(124, 80), 70);
    bg.setColorAt(0, coat(250));
    bg.setColorAt(0.55, coat(220));
    bg.setColorAt(1, coat(175));
    QLinearGradient ng(QPointF(150, 90), QPointF(200, 40));
    ng.setColorAt(0, coat(205));
    ng.setColorAt(1, coat(235));
    p.setBrush(ng);
    p.drawPath(neckMoved);
    p.setBrush(bg);
    p.drawPath(body);
    // Belly shade and the muscle lines of shoulder and haunch.
    p.save();
    p.setClipPath(body);
    p.setBrush(coat(170));
    p.drawEllipse(QPointF(124, 132), 58, 14);
    p.setPen(QPen(coat(150), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath lines;
    lines.moveTo(92, 80);
    lines.cubicTo(80, 88, 78, 104, 86, 114);
    lines.moveTo(160, 84);
    lines.cubicTo(170, 94, 170, 108, 164, 116);
    p.drawPath(lines);
    p.restore();
    for (const Leg *leg : {&pose.nearHind, &pose.nearFore}) {
        QLinearGradient g(leg->top, legFoot(*leg));
        g.setColorAt(0, coat(215));
        g.setColorAt(1, coat(165));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawPath(legPath(*leg));
    }
    // The leg tops merge into the body: paint the body's flank over them once more.
    p.save();
    QPainterPath flank;
    flank.addEllipse(QPointF(pose.nearHind.top.x(), pose.nearHind.top.y() - 6), 18, 16);
    flank.addEllipse(QPointF(pose.nearFore.top.x(), pose.nearFore.top.y() - 6), 16, 14);
    p.setClipPath(body);
    p.setBrush(bg);
    p.drawPath(flank);
    p.restore();
    // These hooves were left out of the shared outline, so they get their own ink here, on top of
    // the finished legs.
    inked(p, hoofPath(pose.nearHind), grey(90), 2.5);
    inked(p, hoofPath(pose.nearFore), grey(90), 2.5);

    // Neck top: mane, then the head.
    p.save();
    // The true argument adds the neck turn to the bob and tilt already set instead of replacing
    // them. The neck itself was mapped beforehand, so only mane and head are drawn under this
    // transform.
    p.setTransform(neckT, true);
    QLinearGradient mg(QPointF(190, 20), QPointF(140, 84));
    mg.setColorAt(0, mane(235));
    mg.setColorAt(1, mane(175));
    inked(p, manePath(pose.maneFlow), mg, 3.0);
    // Enlarges the head by 1.14 about (200, 46), which stays put. The chin point (234, 82) moves
    // to about (238.8, 87).
    p.translate(200, 46);
    p.scale(1.14, 1.14);
    p.translate(-200, -46);
    drawHead(p, pose);
    p.restore();
    p.end();
    return img;
}

// Lowest hoof tip of the pose before the body bob, in frame pixels.
double lowestHoof(const HorsePose &s)
{
    // Only the tilt is repeated here. Leaving out the bob lets grounded() work it out from the
    // result, whatever bodyDy held before. Since y grows downwards, the lowest point is the
    // largest bottom edge.
    QTransform t;
    t.translate(124, 100);
    t.rotate(s.pitch * 180 / kPi);
    t.translate(-124, -100);
    double low = -1e9;
    for (const Leg *l : {&s.farHind, &s.farFore, &s.nearHind, &s.nearFore}) {
        QPainterPath both = legPath(*l);
        both.addPath(hoofPath(*l));
        // Half the ink width sits outside the shape.
        low = std::max(low, t.map(both).boundingRect().bottom() + 1.5);
    }
    return low;
}

// Puts the lowest hoof on the hoof line, then lifts by the flight of the stride.
HorsePose grounded(HorsePose s, double flight)
{
    // Overwrites the bob. If the anchor were at y = 176 and the lowest hoof at 173, the body would
    // move down 2 pixels; a flight of 5 would turn that into 3 pixels up.
    s.bodyDy = kAnchor.y() - 1 - lowestHoof(s) - flight;
    return s;
}

// Straight down, a fore leg reaches 66 pixels and a hind leg 68. The hind thigh is wider, while
// the fore leg keeps the default knee width.
Leg baseLeg(QPointF top, bool fore)
{
    Leg l;
    l.top = top;
    if (fore) {
        l.upperLen = 30;
        l.lowerLen = 36;
        l.widthTop = 22;
    } else {
        l.upperLen = 34;
        l.lowerLen = 34;
        l.widthTop = 30;
        l.widthKnee = 17;
    }
    return l;
}

HorsePose standingPose(bool eyesOpen)
{
    HorsePose s;
    s.eyesOpen = eyesOpen;
    s.nearFore = baseLeg(kShoulder, true);
    // The far legs are moved inwards, towards the belly, and 2 pixels up, so they show beside the
    // near ones and seem further away.
    s.farFore = baseLeg(kShoulder + QPointF(-12, -2), true);
    s.nearHind = baseLeg(kHip, false);
    s.farHind = baseLeg(kHip + QPointF(12, -2), false);
    s.nearFore.upper = s.nearFore.lower = 0.04;
    s.farFore.upper = -0.08;
    s.farFore.lower = -0.04;
    s.nearHind.upper = 0.18;
    s.nearHind.lower = -0.08;
    s.farHind.upper = 0.05;
    s.farHind.lower = -0.12;
    s.tailAngle = 0.15;
    s.tailFlow = 0;
    s.maneFlow = 0;
    return s;
}

// Rotary gallop: the hind pair lands, then the fore pair, with a moment of flight.
HorsePose gallopPose(int frame)
{
    // Adding the count before the second modulo wraps negative frames too: -1 becomes 9. So t runs
    // from 0 to 0.9 and frame 10 equals frame 0.
    const double t = double(((frame % kGallopFrames) + kGallopFrames) % kGallopFrames) / kGallopFrames;
    HorsePose s = standingPose(true);
    auto fore = [&](Leg &l, double phase) {
        const double a = 2 * kPi * (t + phase);
        l.upper = 0.12 + 0.62 * std::sin(a);
        // The cosine is positive while the upper leg swings forward, so the leg folds only then
        // and stays extended on its way back. At a = 0 upper is 0.12 and lower 0.12 - 1.55 =
        // -1.43; at a quarter turn they are 0.74 and 0.99.
        const double fold = std::max(0.0, std::cos(a));
        l.lower = l.upper - 1.55 * fold * fold + 0.25 * std::max(0.0, std::sin(a));
    };
    auto hind = [&](Leg &l, double phase) {
        const double a = 2 * kPi * (t + phase);
        l.upper = -0.05 + 0.55 * std::sin(a);
        const double fold = std::max(0.0, std::cos(a));
        // Works like the fore leg, but the constant -0.35 keeps the hock bent. At a = 0 the angles
        // are -0.05 and -1.30.
        l.lower = l.upper - 0.35 - 0.9 * fold * fold + 0.2 * std::max(0.0, -std::sin(a));
    };
    // Phases are fractions of a stride. Within each pair the near leg runs 0.08 or 0.1 ahead, and
    // the fore pair is roughly half a stride from the hind pair.
    hind(s.farHind, 0.0);
    hind(s.nearHind, 0.08);
    fore(s.farFore, 0.42);
    fore(s.nearFore, 0.52);
    const double a = 2 * kPi * t;
    s.bodyDy = 0;
    s.pitch = 0.05 * std::sin(a + 2.2);
    // Every body angle is a sine of the same stride phase, so the motion joins up when frame 9 is
    // followed by frame 0. The positive base leans the neck forward and down.
    s.neckAngle = 0.26 + 0.07 * std::sin(a + 1.4);
    s.tailAngle = 0.85 + 0.12 * std::sin(a + 0.3);
    s.tailFlow = 1;
    s.maneFlow = 0.8 + 0.2 * std::sin(a);
    // Grounding comes last because it measures the finished legs and pitch. The lift is zero for
    // half the stride and at most 5 pixels; frame 0 gets 5 * sin(0.6), about 2.8.
    return grounded(s, 5 * std::max(0.0, std::sin(a + 0.6)));
}

} // namespace

int gallopFrameCount()
{
    return kGallopFrames;
}

double gallopStrideSeconds()
{
    // Time for one whole stride, so with 10 frames each one covers 0.042 seconds.
    return 0.42;
}

QImage standing(bool eyesOpen)
{
    // The key carries the only input the picture depends on. Anything new that affects the drawing
    // must go into the key too, or two variants would share one entry.
    return cached(eyesOpen ? QStringLiteral("tpl/standing/1") : QStringLiteral("tpl/standing/0"), [&] {
        return drawHorse(grounded(standingPose(eyesOpen), 0)).convertToFormat(QImage::Format_ARGB32);
    });
}

QImage gallop(int frame)
{
    // Wrapping before the key is built makes frames 0, 10 and -10 share one cache entry. The
    // picture is converted from premultiplied so that the marker colours at soft edges keep their
    // full channel values.
    const int f = ((frame % kGallopFrames) + kGallopFrames) % kGallopFrames;
    return cached(QStringLiteral("tpl/gallop/%1").arg(f),
        [&] { return drawHorse(gallopPose(f)).convertToFormat(QImage::Format_ARGB32); });
}

namespace {

// Expects a pose that has been through grounded(), since it relies on bodyDy. gallopPose() returns
// one already; standingPose() has to be wrapped first.
QPointF computeSaddleCentre(const HorsePose &s)
{
    // The saddle rides the back just behind the withers and follows the body's bob and tilt.
    QTransform t;
    t.translate(0, s.bodyDy);
    t.translate(124, 100);
    t.rotate(s.pitch * 180 / kPi);
    t.translate(-124, -100);
    return t.map(QPointF(120, 94));
}

} // namespace

QPointF saddleCentre(Pose pose, int frame)
{
    // Posing runs path geometry, so the centres are worked out once.
    static const std::vector<QPointF> centres = [] {
        std::vector<QPointF> c;
        // Entry 0 is the standing horse and the gallop frames follow from 1, an offset the lookup
        // below depends on.
        c.push_back(computeSaddleCentre(grounded(standingPose(true), 0)));
        for (int f = 0; f < kGallopFrames; ++f)
            c.push_back(computeSaddleCentre(gallopPose(f)));
        return c;
    }();
    // Any pose other than the gallop, blinking included, uses the standing centre and ignores the
    // frame.
    if (pose != Pose::Gallop)
        return centres[0];
    return centres[1 + ((frame % kGallopFrames) + kGallopFrames) % kGallopFrames];
}

QPoint birdPerch()
{
    const QPointF c = saddleCentre(Pose::Standing, 0);
    // Only x follows the saddle. The standing pose has no tilt, so its centre lies at x = 120 and
    // the perch comes out at (104, 74).
    return QPoint(int(c.x()) - 16, 74);
}

} // namespace qm::art
