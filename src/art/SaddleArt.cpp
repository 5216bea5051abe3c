// Saddle cloths in palette indices, their palette and their numbers.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>

#include "platform/SpriteEffects.h"
#include "util/Utils.h"

namespace qm::art {

using namespace detail;

namespace {

// Must match the cases 0 to 15 in drawPattern; numbers outside that range are drawn as pattern 0.
constexpr int kPatterns = 16;
constexpr int kSuper = 2; // patterns are drawn at twice the size and smoothed down after colouring

// Palette indices of the strip.
enum Index : int {
    // Each colour takes four consecutive slots from dark to full strength, so subtracting 1 from a
    // full colour gives its next darker shade. shadeRim depends on this order.
    Main70 = 1,
    Main80 = 2,
    Main90 = 3,
    Main = 4,
    Second70 = 5,
    Second80 = 6,
    Second90 = 7,
    Second = 8,
    White70 = 9,
    White80 = 10,
    White90 = 11,
    White = 12,
    Black = 13,
};

// The index travels in the red channel with full alpha, which leaves alpha 0 free to mean outside
// the cloth.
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
    // Both control points lie at y 22 while the ends are at 14 and 12, so the top edge sags to y
    // 19.75 in the middle.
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

// Sets just the brush; the outline is whatever pen the caller left, which is none inside
// drawPattern.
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
        // Vertices alternate between the outer and inner radius. With five points the step is 36
        // degrees: the first tip is at -90, straight up because y grows downwards, and the first
        // notch at -54.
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

// Paints over a cloth already filled with Main, so each case adds just the other colours. Shapes
// may run past the edges because patternSuper clips them to the cloth.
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
        // The darker strip starts at 0.62 of the height and ends at 0.66, exactly where the band
        // ends, so it shades the band's lower edge.
        rect(0, h * 0.62, w, h * 0.04, Second80);
        break;
    case 2: // racing stripes
        for (int i = 0; i < 5; ++i)
            rect(w * (0.1 + i * 0.2), 0, w * 0.09, h, Second);
        break;
    case 3: // sash
        fillPoly(p, {{w * 0.15, 0}, {w * 0.42, 0}, {w * 0.85, h}, {w * 0.58, h}}, Second);
        // The white stripe shares its left edge with the sash, from 0.42 at the top to 0.85 at the
        // bottom, so no gap shows between them.
        fillPoly(p, {{w * 0.42, 0}, {w * 0.47, 0}, {w * 0.9, h}, {w * 0.85, h}}, White);
        break;
    case 4: // check
        // Cells with an odd x + y are painted and the others stay Main. Each is one pixel larger
        // than its share, which covers the seams that fractional cell sizes would leave.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x)
                if ((x + y) % 2)
                    rect(x * w / 9, y * h / 6, w / 9 + 1, h / 6 + 1, Second);
        break;
    case 5: // spots
        p.setBrush(idx(Second));
        // Odd rows move right by 0.085, half the 0.17 spacing, so the spots are staggered. Their
        // last spot is centred at 1.035 of the width and is cut off by the clip.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                p.drawEllipse(QPointF(w * (0.1 + x * 0.17 + (y % 2) * 0.085), h * (0.22 + y * 0.22)),
                    w * 0.04, w * 0.04);
        break;
    case 6: // chevrons
        for (int i = 0; i < 3; ++i) {
            const double y = h * (0.25 + i * 0.24);
            fillPoly(p,
                {{0, y}, {w / 2, y + h * 0.18}, {w, y}, {w, y + h * 0.1}, {w / 2, y + h * 0.28},
                    {0, y + h * 0.1}},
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
    case 9: // a scatter of stars around the number
        for (const QPointF &c : {QPointF(w * 0.14, h * 0.42), QPointF(w * 0.86, h * 0.4),
                 QPointF(w * 0.22, h * 0.8), QPointF(w * 0.8, h * 0.8)}) {
            p.setBrush(idx(White));
            p.drawPath(star(c, h * 0.16, h * 0.07));
        }
        p.setBrush(idx(Second));
        p.drawPath(star(QPointF(w * 0.5, h * 0.86), h * 0.1, h * 0.045));
        break;
    case 10: // harlequin diamonds
        // Centres are 0.2 of the width apart and each diamond reaches 0.1 to either side, so
        // neighbours touch at their corners and the row spans the full width.
        for (int x = 0; x < 5; ++x) {
            const double cx = w * (0.1 + x * 0.2);
            fillPoly(p, {{cx, h * 0.15}, {cx + w * 0.1, h * 0.55}, {cx, h * 0.95}, {cx - w * 0.1, h * 0.55}},
                x % 2 ? White : Second);
        }
        break;
    case 11: // bolt in the upper left, the number goes bottom right
        fillPoly(p,
            {{w * 0.34, h * 0.08}, {w * 0.14, h * 0.52}, {w * 0.28, h * 0.52}, {w * 0.18, h * 0.92},
                {w * 0.46, h * 0.4}, {w * 0.32, h * 0.4}, {w * 0.44, h * 0.08}},
            Second);
        rect(w * 0.5, h * 0.82, w * 0.5, h * 0.06, White);
        break;
    case 12: { // pixel art: big blocks in the four colours
        const int cells = 8;
        const double cw = w / cells, ch = h / 5;
        // The entries are Index values: 4 is Main, 8 Second, 12 White and 13 Black. Renumbering
        // the enum means changing this table too.
        static const int art[5][8] = {{4, 8, 4, 4, 8, 8, 4, 4}, {8, 12, 8, 4, 8, 12, 8, 4},
            {4, 8, 4, 12, 4, 8, 4, 12}, {12, 4, 13, 4, 12, 4, 13, 4}, {4, 12, 4, 8, 4, 12, 4, 8}};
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
            // The white flame is drawn second and stays further right, so it reads as the core of
            // the larger one.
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
            // The way back uses the same curve in reverse, moved right by 0.08 of the width, which
            // keeps the wave equally wide from top to bottom.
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
    // The clip holds for the pattern alone. It is dropped again before the trim, whose pen
    // straddles the cloth's edge and would otherwise lose its outer half.
    p.setClipPath(cloth);
    drawPattern(p, n, w, h);
    // Shading: a darker band along the bottom edge and a light one under the seat.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.restore();
    // Trim and seat.
    p.setBrush(Qt::NoBrush);
    // Pattern 0 has no motif, so it gets a wide trim in the second colour; the rest get a thin
    // black one. Widths are in pattern pixels, so 7 becomes 3.5 on the finished saddle.
    p.setPen(QPen(idx(n == 0 ? Second : Black), n == 0 ? 7 : 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(cloth);
    p.setPen(QPen(idx(Black), 3));
    // The seat comes after pattern and trim because it has to cover both along the top of the
    // cloth.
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
        // This picks the bottom 13 rows of the double-size image, about six and a half rows of the
        // finished saddle.
        const bool low = y > h - 14;
        for (int x = 0; x < img.width(); ++x) {
            // Pixels outside the cloth must be skipped, since qRgb writes full alpha and would
            // make them visible.
            if (qAlpha(line[x]) == 0)
                continue;
            const int i = qRed(line[x]);
            // Full colours drop one shade, for example Second 8 to Second90 7. Black is left out
            // because 13 minus 1 is White, and shades that are already darker stay as they are.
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
    // The key is built after the fallback, so an invalid number shares the entry of pattern 0.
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
    // One column for each value the red channel can hold, so any index can be looked up directly.
    QImage pal(256, 1, QImage::Format_ARGB32);
    pal.fill(Qt::transparent);
    // The colours go in the order of the Index groups: col3 as main, col5 as second, then fixed
    // white and black that do not depend on the runner.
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
        // Colouring has to come before the smooth scaling. Averaging indices would pick unrelated
        // shades: Main 4 and Second 8 would meet at 6, which is Second80, instead of a blend of
        // the two colours.
        QImage coloured = fx::paletteSwap(big, saddlePalette(col3, col5));
        // Premultiplied alpha keeps the colour of transparent pixels out of the smoothed edge.
        return coloured.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(kSaddleSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
}

// Patterns with a motif on one side push the number to the opposite bottom corner; the rest centre
// it. The scale multiplies the base size of 21, so pattern 12 starts at 26.25.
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
    // Zero means no saddle number, so the image stays untouched.
    if (number <= 0)
        return;
    QPainter p(&img);
    const NumberLayout l = saddleNumberLayout(n);
    const QRectF area(8, 12, kSaddleSize.width() - 16, kSaddleSize.height() - 16);
    const bool b4 = Utils::ColorIsBright(col4), b3 = Utils::ColorIsBright(col3);
    // Bright on bright gets a dark rim, dark on dark a light one; otherwise the plain style.
    QColor rim = QColor(20, 20, 20, 220);
    double width = 2.0;
    // Two dark colours get a light rim. When one is bright and the other dark, the number already
    // stands out and the rim thins to 1.2, except in the standing view, which keeps 2.0.
    if (!b4 && !b3)
        rim = QColor(245, 245, 245, 230);
    else if (b4 != b3 && !standingView)
        width = 1.2;
    const QString text = QString::number(number);
    double px = 21 * l.fontScale;
    // Two digits must still fit the cloth.
    while (px > 10
        && QFontMetricsF(gameFont(px)).horizontalAdvance(text)
            > area.width() * (l.align == Qt::AlignCenter ? 0.62 : 0.5))
        px -= 1;
    outlinedText(p, area, text, gameFont(px), col4, rim, width, l.align);
}

} // namespace

QImage saddleWithNumber(int n, const QColor &col3, const QColor &col4, const QColor &col5, int number)
{
    // The number goes onto a copy, so the cached plain saddle can serve other numbers.
    QImage img = saddle(n, col3, col5).copy();
    drawNumber(img, n, col3, col4, number, true);
    return img;
}

// ---------------------------------------------------------------------------------------------

QImage detail::numberedSaddle(const RunnerLook &look, bool standingView)
{
    // The key must hold each value that affects the drawing, including col4 and the view, or
    // horses with different looks would share one picture.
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

} // namespace qm::art
