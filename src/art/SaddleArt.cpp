// Saddle cloths in palette indices and the finished runner frame.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/SpriteEffects.h"
#include "ui/common/Utils.h"

namespace qm::art {

using namespace detail;

namespace {

constexpr int kPatterns = 16;
constexpr int kSuper = 2; // patterns are drawn at twice the size and smoothed down after colouring

// Palette indices of the strip.
enum Index : int {
    Main70 = 1, Main80 = 2, Main90 = 3, Main = 4,
    Second70 = 5, Second80 = 6, Second90 = 7, Second = 8,
    White70 = 9, White80 = 10, White90 = 11, White = 12,
    Black = 13,
};

QColor idx(int i)
{
    return QColor(i, 0, 0);
}

// The cloth: a pad hanging over the barrel, its top following the back, in pattern pixels (x2).
QPainterPath clothPath()
{
    const double w = kSaddleSize.width() * kSuper, h = kSaddleSize.height() * kSuper;
    QPainterPath p;
    p.moveTo(8, 14);
    p.cubicTo(w * 0.35, 22, w * 0.65, 22, w - 8, 12);
    p.lineTo(w - 4, h - 26);
    p.cubicTo(w - 4, h - 4, w - 20, h - 4, w - 30, h - 4);
    p.lineTo(30, h - 4);
    p.cubicTo(14, h - 4, 4, h - 8, 4, h - 28);
    p.closeSubpath();
    return p;
}

QPainterPath seatPath()
{
    const double w = kSaddleSize.width() * kSuper;
    QPainterPath p;
    p.moveTo(w * 0.22, 18);
    p.cubicTo(w * 0.2, 2, w * 0.3, 0, w * 0.36, 10);
    p.cubicTo(w * 0.5, 16, w * 0.62, 14, w * 0.7, 6);
    p.cubicTo(w * 0.76, 0, w * 0.82, 4, w * 0.8, 18);
    p.cubicTo(w * 0.6, 28, w * 0.4, 28, w * 0.22, 18);
    p.closeSubpath();
    return p;
}

void fillPoly(QPainter &p, std::initializer_list<QPointF> pts, int index)
{
    QPolygonF poly;
    for (const QPointF &pt : pts)
        poly << pt;
    p.setBrush(idx(index));
    p.drawPolygon(poly);
}

QPainterPath star(QPointF c, double r1, double r2, int points = 5, double rot = -90)
{
    QPainterPath s;
    for (int i = 0; i < points * 2; ++i) {
        const double a = (rot + i * 180.0 / points) * 3.14159265358979 / 180.0;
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

void drawPattern(QPainter &p, int n, double w, double h)
{
    p.setPen(Qt::NoPen);
    auto rect = [&](double x, double y, double rw, double rh, int i) {
        p.setBrush(idx(i));
        p.drawRect(QRectF(x, y, rw, rh));
    };
    switch (n) {
    case 0: // plain with a trim
        break;
    case 1: // a broad band
        rect(0, h * 0.42, w, h * 0.24, Second);
        rect(0, h * 0.62, w, h * 0.04, Second80);
        break;
    case 2: // racing stripes
        for (int i = 0; i < 5; ++i)
            rect(w * (0.1 + i * 0.2), 0, w * 0.09, h, Second);
        break;
    case 3: // sash
        fillPoly(p, {{w * 0.15, 0}, {w * 0.42, 0}, {w * 0.85, h}, {w * 0.58, h}}, Second);
        fillPoly(p, {{w * 0.42, 0}, {w * 0.47, 0}, {w * 0.9, h}, {w * 0.85, h}}, White);
        break;
    case 4: // check
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x)
                if ((x + y) % 2)
                    rect(x * w / 9, y * h / 6, w / 9 + 1, h / 6 + 1, Second);
        break;
    case 5: // spots
        p.setBrush(idx(Second));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                p.drawEllipse(QPointF(w * (0.1 + x * 0.17 + (y % 2) * 0.085), h * (0.22 + y * 0.22)), w * 0.04, w * 0.04);
        break;
    case 6: // chevrons
        for (int i = 0; i < 3; ++i) {
            const double y = h * (0.25 + i * 0.24);
            fillPoly(p, {{0, y}, {w / 2, y + h * 0.18}, {w, y}, {w, y + h * 0.1}, {w / 2, y + h * 0.28}, {0, y + h * 0.1}},
                     i == 1 ? White : Second);
        }
        break;
    case 7: // halves
        rect(w / 2, 0, w / 2, h, Second);
        rect(w / 2 - 2, 0, 4, h, White);
        break;
    case 8: // quarters
        rect(w / 2, 0, w / 2, h / 2, Second);
        rect(0, h / 2, w / 2, h / 2, Second);
        break;
    case 9: // white star on the main colour
        p.setBrush(idx(White));
        p.drawPath(star(QPointF(w * 0.5, h * 0.58), h * 0.38, h * 0.16));
        p.setBrush(idx(Second));
        p.drawPath(star(QPointF(w * 0.5, h * 0.58), h * 0.26, h * 0.1));
        break;
    case 10: // harlequin diamonds
        for (int x = 0; x < 5; ++x) {
            const double cx = w * (0.1 + x * 0.2);
            fillPoly(p, {{cx, h * 0.15}, {cx + w * 0.1, h * 0.55}, {cx, h * 0.95}, {cx - w * 0.1, h * 0.55}},
                     x % 2 ? White : Second);
        }
        break;
    case 11: // bolt in the upper left, the number goes bottom right
        fillPoly(p, {{w * 0.34, h * 0.08}, {w * 0.14, h * 0.52}, {w * 0.28, h * 0.52}, {w * 0.18, h * 0.92},
                     {w * 0.46, h * 0.4}, {w * 0.32, h * 0.4}, {w * 0.44, h * 0.08}},
                 Second);
        rect(w * 0.5, h * 0.82, w * 0.5, h * 0.06, White);
        break;
    case 12: { // pixel art: big blocks in the four colours
        const int cells = 8;
        const double cw = w / cells, ch = h / 5;
        static const int art[5][8] = {{4, 8, 4, 4, 8, 8, 4, 4}, {8, 12, 8, 4, 8, 12, 8, 4}, {4, 8, 4, 12, 4, 8, 4, 12},
                                      {12, 4, 13, 4, 12, 4, 13, 4}, {4, 12, 4, 8, 4, 12, 4, 8}};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < cells; ++x)
                rect(x * cw, y * ch, cw + 1, ch + 1, art[y][x]);
        break;
    }
    case 13: // flame licking in from the right, number bottom left
        p.setBrush(idx(Second));
        {
            QPainterPath f;
            f.moveTo(w, h * 0.1);
            f.cubicTo(w * 0.7, h * 0.2, w * 0.8, h * 0.45, w * 0.55, h * 0.5);
            f.cubicTo(w * 0.7, h * 0.6, w * 0.5, h * 0.8, w * 0.6, h);
            f.lineTo(w, h);
            f.closeSubpath();
            p.drawPath(f);
            p.setBrush(idx(White));
            QPainterPath g;
            g.moveTo(w, h * 0.35);
            g.cubicTo(w * 0.82, h * 0.45, w * 0.88, h * 0.6, w * 0.74, h * 0.7);
            g.cubicTo(w * 0.82, h * 0.8, w * 0.76, h * 0.9, w * 0.8, h);
            g.lineTo(w, h);
            g.closeSubpath();
            p.drawPath(g);
        }
        break;
    case 14: // a big star on the right, number bottom left
        p.setBrush(idx(Second));
        p.drawPath(star(QPointF(w * 0.72, h * 0.5), h * 0.44, h * 0.2));
        p.setBrush(idx(White));
        p.drawPath(star(QPointF(w * 0.72, h * 0.5), h * 0.2, h * 0.09));
        break;
    case 15: // waves on the right, number bottom left
        for (int i = 0; i < 3; ++i) {
            QPainterPath wv;
            const double x0 = w * (0.5 + i * 0.16);
            wv.moveTo(x0, 0);
            wv.cubicTo(x0 + w * 0.1, h * 0.3, x0 - w * 0.1, h * 0.6, x0, h);
            wv.lineTo(x0 + w * 0.08, h);
            wv.cubicTo(x0 - w * 0.02, h * 0.6, x0 + w * 0.18, h * 0.3, x0 + w * 0.08, 0);
            wv.closeSubpath();
            p.setBrush(idx(i == 1 ? White : Second));
            p.drawPath(wv);
        }
        break;
    default:
        break;
    }
}

// Pattern pixels at twice the size: inside the cloth, index per region; no smoothing, so
// every pixel holds exactly one index.
QImage patternSuper(int n)
{
    const int w = kSaddleSize.width() * kSuper, h = kSaddleSize.height() * kSuper;
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPainterPath cloth = clothPath();
    p.setPen(Qt::NoPen);
    p.setBrush(idx(Main));
    p.drawPath(cloth);
    p.save();
    p.setClipPath(cloth);
    drawPattern(p, n, w, h);
    // Shading: a darker band along the bottom edge and a light one under the seat.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.restore();
    // Trim and seat.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(idx(n == 0 ? Second : Black), n == 0 ? 7 : 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(cloth);
    p.setPen(QPen(idx(Black), 3));
    p.setBrush(idx(Main70));
    p.drawPath(seatPath());
    p.setPen(QPen(idx(Main90), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.3, 10), QPointF(w * 0.34, 14));
    // Girth strap.
    p.setPen(Qt::NoPen);
    p.setBrush(idx(Black));
    p.drawRect(QRectF(w * 0.46, h - 10, w * 0.08, 10));
    p.end();
    return img;
}

// Darkens the indices of the lower rim so the cloth looks rounded over the barrel.
void shadeRim(QImage &img)
{
    const int h = img.height();
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        const bool low = y > h - 14;
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            const int i = qRed(line[x]);
            if (low && (i == Main || i == Second || i == White))
                line[x] = qRgb(i - 1, 0, 0);
        }
    }
}

} // namespace

int saddlePatternCount()
{
    return kPatterns;
}

QImage saddlePattern(int n)
{
    if (n < 0 || n >= kPatterns)
        n = 0;
    return cached(QStringLiteral("saddle/pattern/%1").arg(n), [n] {
        QImage big = patternSuper(n);
        shadeRim(big);
        // Down to the real size by picking the top-left pixel of each 2x2 cell, keeping exact
        // indices; the coloured saddle is smoothed from the big one instead.
        QImage out(kSaddleSize, QImage::Format_ARGB32);
        for (int y = 0; y < out.height(); ++y) {
            const QRgb *src = reinterpret_cast<const QRgb *>(big.constScanLine(y * kSuper));
            QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                dst[x] = src[x * kSuper];
        }
        return out;
    });
}

QImage saddlePalette(const QColor &col3, const QColor &col5)
{
    QImage pal(256, 1, QImage::Format_ARGB32);
    pal.fill(Qt::transparent);
    Utils::ColorPalette(pal, col3, col5, QColor(255, 255, 255), QColor(0, 0, 0));
    return pal.convertToFormat(QImage::Format_ARGB32);
}

QImage saddle(int n, const QColor &col3, const QColor &col5)
{
    if (n < 0 || n >= kPatterns)
        n = 0;
    const QString key = QStringLiteral("saddle/coloured/%1/%2/%3").arg(n).arg(col3.rgb()).arg(col5.rgb());
    return cached(key, [&] {
        QImage big = patternSuper(n);
        shadeRim(big);
        QImage coloured = fx::paletteSwap(big, saddlePalette(col3, col5));
        return coloured.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(kSaddleSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
}

NumberLayout saddleNumberLayout(int n)
{
    switch (n) {
    case 11:
        return {Qt::AlignRight | Qt::AlignBottom, 1.0};
    case 12:
        return {Qt::AlignCenter, 1.25};
    case 13:
    case 14:
    case 15:
        return {Qt::AlignLeft | Qt::AlignBottom, 1.15};
    default:
        return {Qt::AlignCenter, 1.0};
    }
}

namespace {

void drawNumber(QImage &img, int n, const QColor &col3, const QColor &col4, int number, bool standingView)
{
    if (number <= 0)
        return;
    QPainter p(&img);
    const NumberLayout l = saddleNumberLayout(n);
    const QRectF area(8, 12, kSaddleSize.width() - 16, kSaddleSize.height() - 16);
    const bool b4 = Utils::ColorIsBright(col4), b3 = Utils::ColorIsBright(col3);
    // Bright on bright gets a dark rim, dark on dark a light one; otherwise the plain style.
    QColor rim = QColor(20, 20, 20, 220);
    double width = 2.0;
    if (!b4 && !b3)
        rim = QColor(245, 245, 245, 230);
    else if (b4 != b3 && !standingView)
        width = 1.2;
    const QString text = QString::number(number);
    double px = 21 * l.fontScale;
    // Two digits must still fit the cloth.
    while (px > 10 && QFontMetricsF(gameFont(px)).horizontalAdvance(text) > area.width() * (l.align == Qt::AlignCenter ? 0.62 : 0.5))
        px -= 1;
    outlinedText(p, area, text, gameFont(px), col4, rim, width, l.align);
}

} // namespace

QImage saddleWithNumber(int n, const QColor &col3, const QColor &col4, const QColor &col5, int number)
{
    QImage img = saddle(n, col3, col5).copy();
    drawNumber(img, n, col3, col4, number, true);
    return img;
}

// ---------------------------------------------------------------------------------------------

QImage detail::numberedSaddle(const RunnerLook &look, bool standingView)
{
    const QString key = QStringLiteral("saddle/numbered/%1/%2/%3/%4/%5/%6")
                            .arg(look.saddle)
                            .arg(look.col3.rgb())
                            .arg(look.col4.rgb())
                            .arg(look.col5.rgb())
                            .arg(look.number)
                            .arg(int(standingView));
    return cached(key, [&] {
        QImage img = saddle(look.saddle, look.col3, look.col5).copy();
        drawNumber(img, look.saddle, look.col3, look.col4, look.number, standingView);
        return img;
    });
}

QImage detail::horseLayer(const RunnerLook &look, Pose pose, int frame)
{
    const QImage tpl = pose == Pose::Gallop ? gallop(frame) : standing(pose == Pose::Standing);
    QImage img = fx::colorSwap(tpl, look.col2, look.col1);
    if (look.saddle == 12)
        img = fx::pixelate(img, 3);
    // Effect rules, later ones win.
    struct Rim
    {
        bool on = false;
        QColor color;
        double alpha = 1;
        double width = 0;
    } rim;
    double alpha = 1;
    bool grey = false, blurred = false, fiery = false;
    if (look.fxID == 3)
        rim = {true, QColor::fromRgbF(0.9f, 1.f, 0.9f), 0.688, 0.025};
    if (look.boosters >= 1)
        rim = {true, QColor(255, 0, 0), 0.688, look.saddle == 12 ? 0.05 : 0.025};
    if (look.fxID == 1) {
        alpha = 0.3;
        rim.on = true;
        rim.color = QColor::fromRgbF(0.02f, 0.8f, 0.3f);
    }
    if (look.fxID == 2) {
        rim.on = false;
        grey = blurred = true;
    }
    if (look.fxID == 4) {
        rim = {true, QColor(255, 255, 255), 1.0, 0.051};
        fiery = true;
    }
    if (grey)
        img = fx::hsv(img, 0, 0, 1);
    if (blurred)
        img = fx::blur(img, 2);
    if (fiery)
        img = fx::glow(img, QColor(0xF1, 0x4D, 0x33), 6, 1.6);
    if (rim.on) {
        // Widths are fractions of the sprite: 0.025 of 256 px is about 4 px after the glow falloff.
        const int px = std::max(2, int(std::lround(rim.width * 110)));
        img = fx::glow(fx::outline(img, rim.color, px, rim.alpha), rim.color, 4, 0.9);
    }
    if (alpha < 1)
        img = fx::fade(img, alpha);
    // Composited next, which is much cheaper from premultiplied pixels.
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

bool plainHorse(const RunnerLook &look)
{
    return look.special == Special::None && look.boosters < 1 && (look.fxID < 1 || look.fxID > 4) && look.saddle != 12;
}

// The colour swap of fx::colorSwap fused with premultiplication, straight into a fresh frame:
// the common case of a race frame, without the intermediate pictures.
QImage swappedPremultiplied(const QImage &tpl, const QColor &red, const QColor &green)
{
    QImage out(tpl.size(), QImage::Format_ARGB32_Premultiplied);
    uint8_t tg[3][256], tr[3][256];
    const int gc[3] = {green.red(), green.green(), green.blue()};
    const int rc[3] = {red.red(), red.green(), red.blue()};
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < 256; ++e) {
            tg[c][e] = uint8_t((e * gc[c] + 127) / 255);
            tr[c][e] = uint8_t((e * rc[c] + 127) / 255);
        }
    const int w = tpl.width(), h = tpl.height();
    for (int y = 0; y < h; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(tpl.constScanLine(y));
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = in[x];
            const int a = qAlpha(p);
            if (a == 0) {
                line[x] = 0;
                continue;
            }
            int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (g > r && g > b) {
                const int e = g - std::max(r, b), m = std::min(r, b);
                r = std::min(255, m + tg[0][e]);
                g = std::min(255, m + tg[1][e]);
                b = std::min(255, m + tg[2][e]);
            } else if (r > g && r > b) {
                const int e = r - std::max(g, b), m = std::min(g, b);
                r = std::min(255, m + tr[0][e]);
                g = std::min(255, m + tr[1][e]);
                b = std::min(255, m + tr[2][e]);
            }
            line[x] = a == 255 ? qRgba(r, g, b, 255) : qRgba((r * a + 127) / 255, (g * a + 127) / 255, (b * a + 127) / 255, a);
        }
    }
    return out;
}

QImage frameImage(const RunnerLook &look, Pose pose, int frame)
{
    if (plainHorse(look)) {
        const QImage tpl = pose == Pose::Gallop ? gallop(frame) : standing(pose == Pose::Standing);
        QImage out = swappedPremultiplied(fx::toArgb(tpl), look.col2, look.col1);
        QPainter p(&out);
        const QImage s = numberedSaddle(look, pose != Pose::Gallop);
        const QPointF c = saddleCentre(pose, frame);
        p.drawImage(QPoint(int(std::lround(c.x() - kSaddleSize.width() / 2.0)), int(std::lround(c.y() - kSaddleSize.height() / 2.0))), s);
        return out;
    }
    QImage out = canvas(kFrameWidth, kFrameHeight);
    QPainter p(&out);
    const int f = pose == Pose::Gallop ? frame : 0;
    switch (look.special) {
    case Special::Wings:
        p.drawImage(0, 0, wingBack(f));
        break;
    case Special::Lightning:
        p.drawImage(0, 0, lightningBehind(f));
        break;
    case Special::Ornaments:
        p.drawImage(0, 0, ornamentBack(f));
        break;
    default:
        break;
    }
    p.drawImage(0, 0, horseLayer(look, pose, frame));
    const QImage s = numberedSaddle(look, pose != Pose::Gallop);
    const QPointF c = saddleCentre(pose, frame);
    p.drawImage(QPoint(int(std::lround(c.x() - kSaddleSize.width() / 2.0)), int(std::lround(c.y() - kSaddleSize.height() / 2.0))), s);
    switch (look.special) {
    case Special::Wings:
        p.drawImage(0, 0, wingFront(f));
        break;
    case Special::Lightning:
        p.drawImage(0, 0, lightningFront(f));
        break;
    case Special::Ornaments:
        p.drawImage(0, 0, ornamentFront(f));
        break;
    default:
        break;
    }
    p.end();
    return out;
}

} // namespace

QImage runnerFrame(const RunnerLook &look, Pose pose, int frame)
{
    if (pose == Pose::Gallop)
        frame = ((frame % gallopFrameCount()) + gallopFrameCount()) % gallopFrameCount();
    else
        frame = 0;
    const QString key = QStringLiteral("runner/%1/%2/%3").arg(look.key()).arg(int(pose)).arg(frame);
    return cached(key, [&] { return frameImage(look, pose, frame); });
}

void prepareRunnerFrames(const QList<RunnerLook> &looks)
{
    struct Job
    {
        RunnerLook look;
        Pose pose;
        int frame;
    };
    std::vector<Job> jobs;
    for (const RunnerLook &l : looks) {
        // Text is set here, on the calling thread; the workers only colour and compose.
        numberedSaddle(l, true);
        numberedSaddle(l, false);
        jobs.push_back({l, Pose::Standing, 0});
        jobs.push_back({l, Pose::Blinking, 0});
        for (int f = 0; f < gallopFrameCount(); ++f)
            jobs.push_back({l, Pose::Gallop, f});
    }
    // The grey templates first, so workers never draw the same one twice.
    standing(true);
    standing(false);
    for (int f = 0; f < gallopFrameCount(); ++f)
        gallop(f);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            runnerFrame(jobs[i].look, jobs[i].pose, jobs[i].frame);
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
}

} // namespace qm::art
