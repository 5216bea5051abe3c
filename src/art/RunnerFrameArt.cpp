// The finished runner frame: the coloured horse, its race effects, saddle and special parts.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <algorithm>
#include <atomic>

#include <QThreadPool>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/SpriteEffects.h"

namespace qm::art {

using namespace detail;

// Turns a look, a pose and a frame number into a finished picture and keeps it in the cache. Plain
// horses take a short path that recolours and premultiplies in one loop; the others get their
// effects in horseLayer and are then stacked between the back and front special parts. runnerFrame
// draws on demand, runnerFrameIfReady just asks the cache, and the prepare functions fill it ahead
// of time on several threads. Saddles are requested before the worker threads start, because their
// text belongs on the calling thread.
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
    // The tests run in order and later ones overwrite earlier ones. fxID 1 sets just the switch
    // and the colour, so alpha and width stay as the booster rule left them, or at 1 and 0 without
    // boosters. fxID 2 switches off even the booster rim.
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
    // A width of 0.025 times 110 is 2.75, rounded to 3. Width 0, possible with fxID 1, is raised
    // to 2, so a rim that is on stays visible.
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
    // Must list each condition that horseLayer or the special parts react to. An effect added
    // there but not here would be lost, since plain horses skip that path.
    return look.special == Special::None && look.boosters < 1 && (look.fxID < 1 || look.fxID > 4)
        && look.saddle != 12;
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
            // Tabulates e times the channel over 255, rounded, to spare the division per pixel:
            // 200 with 128 gives 25727 / 255 = 100.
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
            // The new image starts uninitialised, so clear pixels need writing too, and in
            // premultiplied form they must be 0 in every channel.
            if (a == 0) {
                line[x] = 0;
                continue;
            }
            int r = qRed(p), g = qGreen(p), b = qBlue(p);
            // Where green leads, e is its lead over the next channel and m the grey share, which
            // is kept. (40, 200, 40) swapped to (255, 128, 0) has m = 40 and e = 160 and becomes
            // (200, 120, 40). Red works likewise with the other table. Greys, blues and ties match
            // neither test and keep their colour.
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
            line[x] = a == 255 ? qRgba(r, g, b, 255)
                               : qRgba((r * a + 127) / 255, (g * a + 127) / 255, (b * a + 127) / 255, a);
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
        p.drawImage(QPoint(int(std::lround(c.x() - kSaddleSize.width() / 2.0)),
                        int(std::lround(c.y() - kSaddleSize.height() / 2.0))),
            s);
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
    p.drawImage(QPoint(int(std::lround(c.x() - kSaddleSize.width() / 2.0)),
                    int(std::lround(c.y() - kSaddleSize.height() / 2.0))),
        s);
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

namespace {

QString frameKey(const RunnerLook &look, Pose pose, int &frame)
{
    // Wraps frame and writes it back, so the caller draws the very frame the key names. With a
    // count of 8, -1 % 8 is -1 in C++, and the added 8 makes it 7. The other poses share frame 0.
    if (pose == Pose::Gallop)
        frame = ((frame % gallopFrameCount()) + gallopFrameCount()) % gallopFrameCount();
    else
        frame = 0;
    return QStringLiteral("runner/%1/%2/%3").arg(look.key()).arg(int(pose)).arg(frame);
}

} // namespace

QImage runnerFrame(const RunnerLook &look, Pose pose, int frame)
{
    const QString key = frameKey(look, pose, frame);
    return cached(key, [&] { return frameImage(look, pose, frame); });
}

QImage runnerFrameIfReady(const RunnerLook &look, Pose pose, int frame)
{
    return cachedIfAny(frameKey(look, pose, frame));
}

namespace {
QThreadPool &framePool()
{
    // Its own pool: the global one serves the painter's blends, which must never queue behind this.
    // A static pool waits for its work when the program ends, before the cache goes.
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}
} // namespace

void waitForRunnerFrames()
{
    // This also waits for the callbacks of queued batches, so calling it from such a callback
    // would wait on itself.
    framePool().waitForDone();
}

void prepareRunnerFramesAsync(const QList<RunnerLook> &looks, std::function<void()> then)
{
    QThreadPool &pool = framePool();
    for (const RunnerLook &l : looks) {
        numberedSaddle(l, true);
        numberedSaddle(l, false);
    }
    // looks and then are captured by copy because the caller may have returned before this runs.
    // then is called on the pool's thread, not the caller's, and may be empty.
    pool.start([looks, then] {
        prepareRunnerFrames(looks);
        if (then)
            then();
    });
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
    std::atomic<size_t> next {0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            runnerFrame(jobs[i].look, jobs[i].pose, jobs[i].frame);
    };
    // hardware_concurrency may return 0, which the clamp turns into 1. The loop below starts at 1
    // because the calling thread works too: 8 workers mean 7 new threads.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    // The threads use jobs and next by reference, so they must end before this function returns.
    for (std::thread &t : threads)
        t.join();
}

} // namespace qm::art
