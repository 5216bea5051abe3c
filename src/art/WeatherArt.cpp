// Weather overlays: rain, fog and snow textures, and the tinted skies, drawn on the CPU.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <cmath>
#include <numbers>

#include "platform/Noise.h"
#include "platform/Random.h"

namespace qm::art {

using namespace detail;

namespace {

// Also the distance at which rain and snow wrap, so both textures repeat without a visible edge.
constexpr int T = 256; // texture size

template <typename F> void wrap2(QPainter &p, F draw)
{
    // Nine copies, because these textures repeat downwards as well as sideways. A flake in a
    // corner shows up in all four.
    for (int dx : {-T, 0, T})
        for (int dy : {-T, 0, T}) {
            p.save();
            p.translate(dx, dy);
            draw();
            p.restore();
        }
}

QImage drawRain(int slant)
{
    QImage img = canvas(T, T);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    MT19937 mt(9001);
    // Degrees from straight down, turned into radians.
    const double a = slant * std::numbers::pi / 180;
    for (int i = 0; i < 90; ++i) {
        const QPointF c(mt.MT_rand(0, T - 1), mt.MT_rand(0, T - 1));
        const double len = 14 + mt.MT_rand(0, 16);
        const int alpha = 70 + mt.MT_rand(0, 90);
        // Sine goes across and cosine down: a slant of 0 gives a vertical streak, and 30 degrees
        // with a length of 20 gives about 10 across and 17 down.
        const QPointF d(std::sin(a) * len, std::cos(a) * len);
        wrap2(p, [&] {
            p.setPen(QPen(
                QColor(220, 235, 255, alpha), 1.3 + mt.MT_rand(0, 1) * 0.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c, c + d);
        });
    }
    p.end();
    return img;
}

QImage drawSnow()
{
    QImage img = canvas(T, T);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    MT19937 mt(4242);
    for (int i = 0; i < 70; ++i) {
        const QPointF c(mt.MT_rand(0, T - 1), mt.MT_rand(0, T - 1));
        const double r = 1.2 + mt.MT_rand(0, 30) / 10.0;
        wrap2(p, [&] {
            // The gradient is 1.6 times the nominal radius. It is nearly solid up to 0.6 of that,
            // about r itself, then fades out to give a soft edge.
            QRadialGradient g(c, r * 1.6);
            g.setColorAt(0, QColor(255, 255, 255, 240));
            g.setColorAt(0.6, QColor(255, 255, 255, 200));
            g.setColorAt(1, QColor(255, 255, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, r * 1.6, r * 1.6);
        });
    }
    p.end();
    return img;
}

// Soft clouds from gradient noise, made seamless by blending four shifted samples.
QImage drawFog(double size)
{
    // Left unfilled, because the loops below write every pixel.
    QImage img(T, T, QImage::Format_ARGB32);
    GradientNoise noise(77);
    // A larger size means fewer, broader banks: 1 gives 4 noise cells across the texture, 2 gives
    // 2. The lower limit caps this at 8 and keeps the division away from zero.
    const double f = 4.0 / std::max(0.5, size);
    for (int y = 0; y < T; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < T; ++x) {
            const double u = double(x) / T, v = double(y) / T;
            auto n = [&](double xx, double yy) { return noise.fractal(float(xx * f), float(yy * f), 4); };
            // The four weights add up to 1. At u = 0 only the n(u, ...) samples count and at u = 1
            // only the n(u - 1, ...) ones, and both read the noise at x = 0, so left and right
            // edges agree. The same holds for v.
            const double val = n(u, v) * (1 - u) * (1 - v) + n(u - 1, v) * u * (1 - v)
                + n(u, v - 1) * (1 - u) * v + n(u - 1, v - 1) * u * v;
            // Soft banks with clear gaps, never a solid wall even at full density.
            const int a = std::clamp(int((val * 0.5 + 0.5) * 260 - 70), 0, 170);
            // Noise of 0 gives an alpha of 60, 1 would give 190 and is cut to 170, and -0.5 falls
            // below zero and leaves a clear gap.
            line[x] = qRgba(236, 240, 246, a);
        }
    }
    return img;
}

// Covers the given size with copies of the texture, shifted by any offset, however large.
void tile(QPainter &p, const QImage &tex, QSize size, double ox, double oy, double scale = 1.0)
{
    const double tw = tex.width() * scale, th = tex.height() * scale;
    // Brings the offset into the range from -tw to 0, so the first copy always covers the left
    // edge. With tw = 256, 300 becomes 44 and then -212, while -300 becomes -44.
    ox = std::fmod(ox, tw);
    if (ox > 0)
        ox -= tw;
    oy = std::fmod(oy, th);
    if (oy > 0)
        oy -= th;
    for (double y = oy; y < size.height(); y += th)
        for (double x = ox; x < size.width(); x += tw)
            p.drawImage(QRectF(x, y, tw, th), tex);
}

} // namespace

QImage rainTexture(double direction)
{
    // Rounding to whole degrees limits the cache to 91 textures, so a slowly turning wind doesn't
    // make a new one each frame.
    const int slant = int(std::lround(std::clamp(direction, -45.0, 45.0)));
    return cached(QStringLiteral("weather/rain/%1").arg(slant), [slant] { return drawRain(slant); });
}

QImage snowTexture()
{
    return cached(QStringLiteral("weather/snow"), [] { return drawSnow(); });
}

QImage fogTexture(double size)
{
    // Kept in tenths, 5 to 30, for the same reason. The drawing gets the rounded value too, so the
    // picture always fits its key.
    const int s10 = int(std::lround(std::clamp(size, 0.5, 3.0) * 10));
    return cached(QStringLiteral("weather/fog/%1").arg(s10), [s10] { return drawFog(s10 / 10.0); });
}

QImage weatherOverlay(const WeatherLook &w, QSize size, double timeSeconds, double cameraX)
{
    // Gives a null image when there is nothing to lay over the scene.
    if (w.weather <= 0 || w.weather > 5 || size.isEmpty())
        return {};
    QImage out = canvas(size);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A fraction of the view's width, used by fog and snow: a camera at 100 shifts them a tenth of
    // the width to the left.
    const double uvX = cameraX * -0.001; // the effects drift with the track
    switch (w.weather) {
    case 1: { // rain: a darker sky and two layers of streaks
        // A dark value of 1.0 gives an alpha of 30 and 2.0 gives 140. The limits are 0 and 160.
        const int dark = std::clamp(int((w.dark - 1.0) * 110 + 30), 0, 160);
        p.fillRect(out.rect(), QColor(20, 30, 50, dark));
        const QImage tex = rainTexture(w.direction);
        const double fall = timeSeconds * (500 + 500 * w.speed);
        const double drift = std::tan(w.direction * std::numbers::pi / 180) * fall;
        p.setOpacity(0.7);
        tile(p, tex, size, -drift * 0.6, fall * 0.6, 1.6);
        p.setOpacity(1.0);
        tile(p, tex, size, -drift, fall, 1.0);
        break;
    }
    case 2: { // fog: drifting noise clouds
        const QImage tex = fogTexture(w.size);
        // Sized by the longer side: 1280 px gives a scale of 4.5 and copies of 1152 px.
        const double scale = std::max(size.width(), size.height()) / double(T) * 0.9;
        const double ox = (uvX + timeSeconds * w.speed * 0.05) * size.width();
        p.setOpacity(std::clamp(w.density * 0.8, 0.0, 1.0));
        tile(p, tex, size, ox, 0, scale);
        p.setOpacity(std::clamp(w.density * 0.45, 0.0, 1.0));
        // Moving 1.7 times as fast, at a smaller scale and from another start, this layer keeps
        // the repeats from lining up.
        tile(p, tex, size, ox * 1.7 + 97, 60, scale * 0.6);
        break;
    }
    case 3: { // snow: three depths of flakes
        // Fourteen pixels a second at speed 1. The direction is used as sideways pixels per pixel
        // fallen, not as an angle.
        const double fall = timeSeconds * w.speed * 14;
        const double ox = uvX * size.width() + w.direction * fall;
        p.fillRect(out.rect(), QColor(230, 240, 255, 30));
        // Smaller flakes also move more slowly, which gives the impression of depth.
        tile(p, snowTexture(), size, ox * 0.5, fall * 0.5, 0.6);
        tile(p, snowTexture(), size, ox, fall, 1.0);
        tile(p, snowTexture(), size, ox * 1.6, fall * 1.6, 1.7);
        break;
    }
    // Reached by weathers 4 and 5, which differ only in the colours passed in.
    default: { // tinted skies: top colour at the top edge, bottom colour at the bottom edge
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, w.top);
        g.setColorAt(1, w.bottom);
        p.fillRect(out.rect(), g);
        break;
    }
    }
    p.end();
    return out;
}

} // namespace qm::art
