/*
 * Makes recoloured, outlined, glowing, blurred or dimmed versions of an image, pixel by pixel on
 * the CPU. The effects pass their input through toArgb() first, so that a row can be read as
 * straight-alpha QRgb values, and they leave the caller's image as it was. glow() relies on
 * blur(), which works on premultiplied channels and converts back at the end; outline() and glow()
 * then lay the sprite over their ring or halo with over(). Results keep the input's size, so a
 * ring or halo needs a transparent margin in the source or it is cut off at the border.
 */
#include "platform/SpriteEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm::fx {

namespace {

inline int clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// One pass of a box blur over premultiplied channels, horizontal when dx = 1.
void boxPass(const std::vector<int> &in, std::vector<int> &out, int w, int h, int radius, bool horizontal)
{
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const int span = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        // Turns a position along the current row or column into a pixel index. Positions past
        // either end repeat the edge pixel, so borders do not darken.
        auto at = [&](int i) -> int {
            i = std::clamp(i, 0, len - 1);
            return horizontal ? (line * w + i) : (i * w + line);
        };
        for (int c = 0; c < 4; ++c) {
            // The sum starts as the window around pixel 0 and then slides, so the cost per pixel
            // does not grow with the radius.
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += in[at(i) * 4 + c];
            for (int i = 0; i < len; ++i) {
                // Half the span is added to round to nearest: with radius 1, a window of 0, 0, 30
                // gives (30 + 1) / 3 = 10.
                out[at(i) * 4 + c] = (sum + span / 2) / span;
                sum += in[at(i + radius + 1) * 4 + c] - in[at(i - radius) * 4 + c];
            }
        }
    }
}

// Weights colour by alpha, so that a blur does not pull in the colour of transparent pixels. Red
// 200 at alpha 128 is stored as 100.
std::vector<int> premultipliedChannels(const QImage &img)
{
    const int w = img.width(), h = img.height();
    std::vector<int> v(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            int *d = &v[(size_t(y) * w + x) * 4];
            d[0] = (qRed(p) * a + 127) / 255;
            d[1] = (qGreen(p) * a + 127) / 255;
            d[2] = (qBlue(p) * a + 127) / 255;
            d[3] = a;
        }
    }
    return v;
}

QImage fromPremultipliedChannels(const std::vector<int> &v, int w, int h)
{
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int *d = &v[(size_t(y) * w + x) * 4];
            const int a = d[3];
            // A fully transparent pixel has no colour to recover, and the division below needs a
            // nonzero alpha. Otherwise rounding can cost a step: 100 at alpha 128 comes back as
            // 199, not 200.
            if (a == 0) {
                line[x] = 0;
                continue;
            }
            line[x] = qRgba(clamp255((d[0] * 255 + a / 2) / a), clamp255((d[1] * 255 + a / 2) / a),
                clamp255((d[2] * 255 + a / 2) / a), a);
        }
    }
    return out;
}

// Source-over of straight-alpha top onto straight-alpha bottom.
inline QRgb over(QRgb top, QRgb bottom)
{
    const int ta = qAlpha(top);
    if (ta == 255)
        return top;
    if (ta == 0)
        return bottom;
    const int ba = qAlpha(bottom);
    // The bottom shows through only where the top leaves room: alpha 128 over 255 gives 128 + 127
    // = 255.
    const int oa = ta + ba * (255 - ta) / 255;
    if (oa == 0)
        return 0;
    // Each colour is weighted by the alpha it contributes, then divided by oa to make it straight
    // again. White at alpha 128 over opaque black gives 128.
    auto ch = [&](int t, int b) { return clamp255((t * ta + b * ba * (255 - ta) / 255 + oa / 2) / oa); };
    return qRgba(
        ch(qRed(top), qRed(bottom)), ch(qGreen(top), qGreen(bottom)), ch(qBlue(top), qBlue(bottom)), oa);
}

} // namespace

// An image already in this format is returned sharing its pixels, so effects that edit in place
// call copy() on the result.
QImage toArgb(const QImage &src)
{
    if (src.format() == QImage::Format_ARGB32)
        return src;
    return src.convertToFormat(QImage::Format_ARGB32);
}

// Pixels led by green or red are split into a grey base m, the smallest channel, and an excess e
// over the second largest; the excess is then recoloured. With green set to (255, 0, 0), pixel
// (20, 200, 20) has m = 20 and e = 180 and becomes (200, 20, 20).
QImage colorSwap(const QImage &src, const QColor &red, const QColor &green)
{
    QImage out = toArgb(src).copy();
    // e * colour / 255 for every excess e, per channel: one table look-up per pixel.
    uint8_t tg[3][256], tr[3][256];
    const int gc[3] = {green.red(), green.green(), green.blue()};
    const int rc[3] = {red.red(), red.green(), red.blue()};
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < 256; ++e) {
            tg[c][e] = uint8_t((e * gc[c] + 127) / 255);
            tr[c][e] = uint8_t((e * rc[c] + 127) / 255);
        }
    const int w = out.width(), h = out.height();
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) == 0)
                continue;
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            int e = 0;
            const uint8_t(*t)[256] = nullptr;
            int m = 0;
            if (g > r && g > b) {
                e = g - std::max(r, b);
                m = std::min(r, b);
                t = tg;
            } else if (r > g && r > b) {
                e = r - std::max(g, b);
                m = std::min(g, b);
                t = tr;
            } else {
                // Greys, pixels led by blue and ties for the largest channel, such as pure yellow,
                // keep their colour.
                continue;
            }
            line[x] = qRgba(clamp255(m + t[0][e]), clamp255(m + t[1][e]), clamp255(m + t[2][e]), qAlpha(p));
        }
    }
    return out;
}

// The red channel of each pixel is a column in the palette's top row; green and blue are ignored.
// Red 3 takes the palette pixel at (3, 0).
QImage paletteSwap(const QImage &indexed, const QImage &palette)
{
    const QImage src = toArgb(indexed);
    const QImage pal = toArgb(palette);
    QImage out(src.size(), QImage::Format_ARGB32);
    // With a null palette the width is 0, so every index is out of range, the result is
    // transparent and row0 is never read.
    const int palWidth = pal.isNull() ? 0 : pal.width();
    const QRgb *row0 = palWidth > 0 ? reinterpret_cast<const QRgb *>(pal.constScanLine(0)) : nullptr;
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = in[x];
            const int idx = qRed(p);
            if (qAlpha(p) == 0 || idx >= palWidth) {
                line[x] = 0;
                continue;
            }
            const QRgb c = row0[idx];
            // The two alphas multiply: 128 and 128 give 64.
            line[x] = qRgba(qRed(c), qGreen(c), qBlue(c), (qAlpha(c) * qAlpha(p) + 127) / 255);
        }
    }
    return out;
}

QImage outline(const QImage &src, const QColor &color, int width, double alpha)
{
    const QImage in = toArgb(src);
    if (width <= 0)
        return in.copy();
    const int w = in.width(), h = in.height();
    // Distance test against a disc of radius width, via the solid mask.
    std::vector<uint8_t> solid(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < w; ++x)
            solid[size_t(y) * w + x] = qAlpha(line[x]) >= 128;
    }
    std::vector<QPoint> disc;
    // Offsets within the radius, centre included: 5 for width 1, 13 for width 2. Each pixel may
    // test them all, so the cost grows with the square of the width.
    for (int dy = -width; dy <= width; ++dy)
        for (int dx = -width; dx <= width; ++dx)
            if (dx * dx + dy * dy <= width * width)
                disc.emplace_back(dx, dy);
    const QRgb ring
        = qRgba(color.red(), color.green(), color.blue(), clamp255(int(std::lround(alpha * 255))));
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb *src_line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            bool near = false;
            for (const QPoint &d : disc) {
                const int sx = x + d.x(), sy = y + d.y();
                // Neighbours outside the image count as not solid.
                if (sx >= 0 && sy >= 0 && sx < w && sy < h && solid[size_t(sy) * w + sx]) {
                    near = true;
                    break;
                }
            }
            // The ring goes beneath the sprite, so opaque pixels stay as they are and soft edges
            // blend into the ring.
            line[x] = near ? over(src_line[x], ring) : src_line[x];
        }
    }
    return out;
}

// Fills the sprite's shape with one colour, blurs it and puts the sprite back on top. A radius of
// 0 or less leaves the shape unblurred, so nothing spreads past the sprite.
QImage glow(const QImage &src, const QColor &color, int radius, double strength)
{
    const QImage in = toArgb(src);
    const int w = in.width(), h = in.height();
    QImage mask(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < w; ++x)
            d[x] = qRgba(color.red(), color.green(), color.blue(), qAlpha(s[x]));
    }
    QImage halo = blur(mask, radius);
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        const QRgb *g = reinterpret_cast<const QRgb *>(halo.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Only the halo's alpha is used; taking the colour afresh avoids the blur's rounding.
            // Strength 2 lifts alpha 100 to 200, and 200 stops at 255.
            const QRgb gp = qRgba(color.red(), color.green(), color.blue(),
                clamp255(int(std::lround(qAlpha(g[x]) * strength))));
            d[x] = over(s[x], gp);
        }
    }
    return out;
}

// hueShift is a fraction of a full turn, while saturation and brightness are factors, with 1
// meaning no change. Greys stay grey, since their saturation of 0 is only multiplied.
QImage hsv(const QImage &src, double hueShift, double saturation, double brightness)
{
    QImage out = toArgb(src).copy();
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) == 0)
                continue;
            const QColor c = QColor::fromRgb(p);
            float h = 0, s = 0, v = 0;
            c.getHsvF(&h, &s, &v);
            if (h < 0)
                h = 0; // achromatic
            double nh = h + hueShift;
            // Wraps the hue into one turn: 1.2 becomes 0.2 and -0.1 becomes 0.9.
            nh -= std::floor(nh);
            const double ns = std::clamp(s * saturation, 0.0, 1.0);
            const double nv = std::clamp(v * brightness, 0.0, 1.0);
            const QColor n = QColor::fromHsvF(float(nh), float(ns), float(nv));
            line[x] = qRgba(n.red(), n.green(), n.blue(), qAlpha(p));
        }
    }
    return out;
}

QImage blur(const QImage &src, int radius)
{
    const QImage in = toArgb(src);
    if (radius <= 0 || in.isNull())
        return in.copy();
    const int w = in.width(), h = in.height();
    std::vector<int> a = premultipliedChannels(in);
    std::vector<int> b(a.size());
    // A horizontal pass followed by a vertical one averages a square, 3 by 3 for radius 1. Two
    // buffers are needed because the sliding window still reads pixels whose output has already
    // been written.
    boxPass(a, b, w, h, radius, true);
    boxPass(b, a, w, h, radius, false);
    return fromPremultipliedChannels(a, w, h);
}

QImage pixelate(const QImage &src, int block)
{
    QImage out = toArgb(src).copy();
    if (block <= 1)
        return out;
    for (int y = 0; y < out.height(); ++y) {
        // Every pixel takes the top-left one of its block: with block 4, (6, 9) reads (4, 8). This
        // works in place because that pixel is only ever overwritten with itself. out must own its
        // pixels alone, or scanLine() would detach and leave top in the old buffer.
        const QRgb *top = reinterpret_cast<const QRgb *>(out.constScanLine(y - y % block));
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = top[x - x % block];
    }
    return out;
}

QImage fade(const QImage &src, double factor)
{
    QImage out = toArgb(src).copy();
    // Factors outside 0..1 are cut to that range. 0.5 gives f = 128, which turns alpha 200 into
    // 100, and f = 255 keeps alpha exactly.
    const int f = clamp255(int(std::lround(factor * 255)));
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), (qAlpha(p) * f + 127) / 255);
        }
    }
    return out;
}

// A tint channel of 255 leaves that colour channel alone, 128 turns 200 into 100 and 0 removes it.
// The tint's own alpha is ignored.
QImage multiply(const QImage &src, const QColor &tint)
{
    QImage out = toArgb(src).copy();
    const int tr = tint.red(), tg = tint.green(), tb = tint.blue();
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba((qRed(p) * tr + 127) / 255, (qGreen(p) * tg + 127) / 255,
                (qBlue(p) * tb + 127) / 255, qAlpha(p));
        }
    }
    return out;
}

} // namespace qm::fx
