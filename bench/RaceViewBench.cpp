// The race view's frame cost at 1280x720 on the software renderer, through the window's own render
// path (an update request handled by the render loop, flushed to the window; no grab):
//  - RaceLogic16: the race logic alone (timeline, runners, crossings, camera, scenery) per frame;
//  - RaceView/<weather>: logic + the real RaceView with the race panel overlay, field in full stride;
//  - RaceViewWholeRace: countdown, start, photo pauses and finish of a whole race;
//  - FairBaseline16: the race view's own runner textures (pre-scaled, cut) as 16 moving sprites on a
//    plain window, same renderer and frame loop: the cost of drawing a field and nothing else;
//  - FullRepaintFloor(Field16): one opaque full-window picture moved a pixel every frame (alone,
//    then under the baseline's field): what any scrolling view costs at least on this renderer.
// Each reports the median and 95th percentile of per-frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThread>

#include "BenchUtil.h"
#include "art/ArtLibrary.h"
#include "platform/FrameTicker.h"
#include "race/RaceTrackItem.h"
#include "race/Races.h"

using namespace qm;
using namespace qm::bench;

namespace {

constexpr int kFrames = 600;

// 16 moving pictures: the race view's own runner textures, at their size on screen and cut to
// their visible pixels, over a plain background.
class FairSprites : public QQuickItem
{
public:
    FairSprites() { setFlag(ItemHasContents); }
    std::vector<QImage> images;
    std::vector<QPointF> at;
    double offset = 0;
    // For the floor: an opaque picture under the sprites that moves a pixel every frame, so every
    // frame repaints the whole window, as a scrolling camera makes it do.
    QImage scroller;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        QSGNode *root = old;
        if (!root) {
            root = new QSGNode;
            if (!scroller.isNull()) {
                auto *n = window()->createImageNode();
                n->setTexture(window()->createTextureFromImage(scroller));
                n->setOwnsTexture(true);
                n->setFiltering(QSGTexture::Nearest);
                root->appendChildNode(n);
            }
            for (const QImage &img : images) {
                auto *n = window()->createImageNode();
                n->setTexture(window()->createTextureFromImage(img));
                n->setOwnsTexture(true);
                n->setFiltering(QSGTexture::Nearest);
                n->setRect(QRectF(QPointF(0, 0), QSizeF(img.size())));
                root->appendChildNode(n);
            }
        }
        QSGNode *n = root->firstChild();
        if (!scroller.isNull()) {
            static_cast<QSGImageNode *>(n)->setRect(
                QRectF(QPointF(-double(int(offset) % 2), 0), QSizeF(scroller.size())));
            n = n->nextSibling();
        }
        size_t i = 0;
        for (; n; n = n->nextSibling(), ++i) {
            auto *img = static_cast<QSGImageNode *>(n);
            // Each runner drifts against the others, as a field does under a following camera.
            const double dx = std::fmod(offset * (1.0 + double(i % 5) * 0.35), 120.0) - 60;
            img->setRect(QRectF(QPointF(std::round(at[i].x() + dx), std::round(at[i].y())), img->rect().size()));
        }
        return root;
    }
};

// QM_BENCH_HOST: other QML in place of the race host, to see what each layer costs.
QByteArray RaceHost()
{
    return qEnvironmentVariableIsSet("QM_BENCH_HOST") ? qgetenv("QM_BENCH_HOST") : QByteArray(kRaceHost);
}

void RaceViewFrames(benchmark::State &state, int weather)
{
    StartRace(SixteenRunnerRace(7002, 0, 3), weather, 40);
    auto view = MakeView(RaceHost());
    Races *races = Races::instance();
    for (int i = 0; i < 120; ++i) // textures made once, before timing
        RenderFrame(view.get(), [] { FrameTicker::instance().advance(kDt); });
    SaveShot(view.get(), "frames-" + std::to_string(weather));
    std::vector<double> ms;
    int rendered = 0;
    for (auto _ : state) {
        PerfWindow perf;
        ms.clear();
        for (int i = 0; i < kFrames; ++i) {
            if (races->phase == Races::Phase::Finished) {
                state.PauseTiming();
                StartRace(SixteenRunnerRace(7002, 0, 3), weather, 40);
                state.ResumeTiming();
            }
            ms.push_back(RenderFrame(view.get(), [] { FrameTicker::instance().advance(kDt); }, &rendered));
        }
    }
    state.counters["rendered"] = rendered;
    Report(state, ms);
    races->ResetForTests();
}

} // namespace

static void RaceLogic16(benchmark::State &state)
{
    StartRace(SixteenRunnerRace(7001, 0, 3), -1, 40);
    Races *races = Races::instance();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kFrames; ++i) {
            if (races->phase == Races::Phase::Finished) {
                state.PauseTiming();
                StartRace(SixteenRunnerRace(7001, 0, 3), -1, 40);
                state.ResumeTiming();
            }
            QElapsedTimer t;
            t.start();
            FrameTicker::instance().advance(kDt);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    Report(state, ms);
}
BENCHMARK(RaceLogic16)->Iterations(1)->Unit(benchmark::kMillisecond);

// The field's pictures as the race view draws them at this size, as sprites on a plain window;
// scrolling: over a full-window opaque picture that moves every frame.
static void FieldSprites(benchmark::State &state, bool sprites16, bool scrolling)
{
    StartRace(SixteenRunnerRace(7003, 0, 3), 0, 40);
    std::vector<QImage> images;
    std::vector<QPointF> at;
    RaceTrackItem probe;
    for (const TrackSprite &sp : probe.BuildFrame(*Races::instance(), QSizeF(1280, 720), 0)) {
        if (!sprites16 || !sp.key.startsWith(QLatin1String("runner/")))
            continue;
        QRect cut;
        images.push_back(PreparedCut(sp.make(), sp.rect.size().toSize(), &cut));
        at.push_back(sp.rect.topLeft() + QPointF(cut.topLeft()));
    }
    Races::instance()->ResetForTests();
    auto view = MakeView("import QtQuick\nItem { }");
    view->setColor(QColor(86, 140, 64));
    auto *sprites = new FairSprites;
    sprites->images = images;
    sprites->at = at;
    if (scrolling) {
        // A landscape-like picture: a gradient with some detail, opaque.
        QImage land(1281, 720, QImage::Format_RGB32);
        for (int y = 0; y < land.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(land.scanLine(y));
            for (int x = 0; x < land.width(); ++x)
                line[x] = qRgb(60 + (x * 7 + y) % 60, 120 + y / 8, 50 + (x ^ y) % 40);
        }
        sprites->scroller = land;
    }
    sprites->setParentItem(view->rootObject());
    sprites->setSize(QSizeF(1280, 720));
    auto step = [sprites] {
        sprites->offset += 1;
        sprites->update();
    };
    for (int i = 0; i < 60; ++i)
        RenderFrame(view.get(), step);
    std::vector<double> ms;
    int rendered = 0;
    for (auto _ : state) {
        PerfWindow perf;
        ms.clear();
        for (int i = 0; i < kFrames; ++i)
            ms.push_back(RenderFrame(view.get(), step, &rendered));
    }
    state.counters["sprites"] = double(images.size());
    state.counters["rendered"] = rendered;
    Report(state, ms);
}

static void FairBaseline16(benchmark::State &state)
{
    FieldSprites(state, true, false);
}
BENCHMARK(FairBaseline16)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor under any scrolling view on this renderer: one opaque full-window picture moved a
// pixel every frame, nothing else; then the same with the fair baseline's field over it.
static void FullRepaintFloor(benchmark::State &state)
{
    FieldSprites(state, false, true);
}
BENCHMARK(FullRepaintFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

static void FullRepaintFloorField16(benchmark::State &state)
{
    FieldSprites(state, true, true);
}
BENCHMARK(FullRepaintFloorField16)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(RaceViewFrames, clear, 0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceViewFrames, rain, 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceViewFrames, fog, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceViewFrames, snow, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceViewFrames, tint_night, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceViewFrames, tint_dusk, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// A whole race as a player sees it: a 3 s countdown in the stalls, the start, the photo pauses
// at the first crossings and the finish, every frame rendered.
static void RaceViewWholeRace(benchmark::State &state)
{
    const int weather = int(state.range(0));
    auto view = MakeView(RaceHost());
    Races *races = Races::instance();
    std::vector<double> ms;
    int rendered = 0;
    for (auto _ : state) {
        PerfWindow perf;
        state.PauseTiming();
        StartRace(SixteenRunnerRace(7004, 3, 3, true), weather, -1);
        RenderFrame(view.get(), [] {});
        state.ResumeTiming();
        ms.clear();
        int pauses = 0;
        bool wasPaused = false;
        while (races->phase != Races::Phase::Finished && ms.size() < 20000) {
            ms.push_back(RenderFrame(view.get(), [] { FrameTicker::instance().advance(kDt); }, &rendered));
            const bool paused = races->phase == Races::Phase::PhotoPause;
            pauses += paused && !wasPaused;
            wasPaused = paused;
        }
        state.counters["photo_pauses"] = pauses;
    }
    state.counters["frames"] = double(ms.size());
    Report(state, ms);
    races->ResetForTests();
}
BENCHMARK(RaceViewWholeRace)->Arg(0)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The field in its stalls waiting for the next race, frame by frame: what a frame costs there.
static void RaceViewStallFrames(benchmark::State &state)
{
    const int weather = int(state.range(0));
    StartRace(SixteenRunnerRace(7005, 600, 2), weather, -1);
    auto view = MakeView(RaceHost());
    for (int i = 0; i < 400; ++i) // the bird lands, pictures made
        RenderFrame(view.get(), [] { FrameTicker::instance().advance(kDt); });
    std::vector<double> ms;
    int rendered = 0;
    for (auto _ : state) {
        PerfWindow perf;
        ms.clear();
        for (int i = 0; i < kFrames; ++i)
            ms.push_back(RenderFrame(view.get(), [] { FrameTicker::instance().advance(kDt); }, &rendered));
    }
    state.counters["rendered"] = rendered;
    Report(state, ms);
    Races::instance()->ResetForTests();
}
BENCHMARK(RaceViewStallFrames)->ArgName("weather")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first race of a run: the art cache cold, the field set up and drawn. The frames up to the
// end of a 5 s countdown, then the first second of the race: does any frame wait for pictures?
static void RaceViewColdStart(benchmark::State &state)
{
    auto view = MakeView(RaceHost());
    std::vector<double> ms;
    double setup = 0, first = 0, worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        art::clearCache();
        Races::instance()->ResetForTests();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        ms.clear();
        QElapsedTimer t;
        t.start();
        StartRace(SixteenRunnerRace(7006, 5, 3), 0, -1);
        setup = double(t.nsecsElapsed()) / 1e6;
        first = RenderFrame(view.get(), [] {});
        // Paced as the game runs, 60 frames a second, so the background has the time it really has.
        QElapsedTimer wall;
        wall.start();
        for (int i = 1; i <= 360; ++i) {
            ms.push_back(RenderFrame(view.get(), [] { FrameTicker::instance().advance(kDt); }));
            while (double(wall.nsecsElapsed()) / 1e9 < i * kDt)
                QThread::usleep(200);
        }
        worst = *std::max_element(ms.begin(), ms.end());
        if (qEnvironmentVariableIsSet("QM_DEBUG_FRAMES"))
            for (size_t i = 0; i < ms.size(); ++i)
                if (ms[i] > 4)
                    qWarning("frame %d: %.1f ms", int(i), ms[i]);
    }
    state.counters["setup_ms"] = setup;
    state.counters["first_frame_ms"] = first;
    state.counters["worst_frame_ms"] = worst;
    Report(state, ms);
    Races::instance()->ResetForTests();
}
BENCHMARK(RaceViewColdStart)->Iterations(1)->Unit(benchmark::kMillisecond);
