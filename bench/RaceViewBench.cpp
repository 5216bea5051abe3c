// The race view's frame cost: a 16-runner race at 1280x720 on the software renderer.
//  - RaceLogic16: the race logic alone (timeline, runners, crossings, camera, scenery) per frame;
//  - RaceView16 / RaceView16Rain: logic + scene-graph update + render of the whole view;
//  - Baseline16Sprites: 16 plain moving sprites of the runners' size, no logic, same window.
// Each reports the median and 95th percentile of per-frame times over a few hundred frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QTemporaryDir>

#include "art/ArtLibrary.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Json.h"
#include "platform/Platform.h"
#include "platform/Tweens.h"
#include "race/RaceBackground.h"
#include "race/RaceTrackItem.h"
#include "race/Races.h"
#include "race/WeatherController.h"
#include "support/FakePlatform.h"

using namespace qm;

namespace {

constexpr int kFrames = 600;
constexpr double kDt = 1.0 / 60;

Json SixteenRunnerRace(qint64 id)
{
    Json j = Json::object();
    auto put = [&j](const std::string &k, const QString &v) { j.add(k, Json(v)); };
    put("raceid", QString::number(id));
    put("sraceid", QString::number(id));
    put("trackname", "Willowmere Downs");
    put("racelength", "2400");
    put("horses", "16");
    put("trackcondition", "2");
    put("status", "3");
    put("spec1", "1");
    put("spec2", "0");
    put("prize1", "1000");
    put("prize2", "500");
    put("prize3", "250");
    put("timetorace", "0");
    put("trackstyle", "0");
    const int fx[] = {0, 5, 0, 6, 0, 3, 0, 7, 0, 1, 0, 4, 0, 2, 0, 0};
    for (int i = 0; i < 16; ++i) {
        const std::string p = "h" + std::to_string(i);
        put(p + "id", QString::number(id * 100 + i + 1));
        put(p + "name", QStringLiteral("Runner %1").arg(i + 1));
        put(p + "col1", QString::number(0x8b5a2b + i * 0x030201));
        put(p + "col2", QString::number(0x2a1a10));
        put(p + "col3", QString::number(0xd63a2f ^ (i * 0x111111)));
        put(p + "col4", QString::number(0xffffff));
        put(p + "col5", QString::number(0xffd23f));
        put(p + "win", "3.5");
        put(p + "place", "1.8");
        put(p + "show", "1.2");
        put(p + "sad", QString::number(i));
        put(p + "boosters", i == 3 ? "1" : "0");
        put(p + "fx", QString::number(fx[i]));
        put(p + "scen", QString::number((i * 7) % 36));
        put(p + "time", QString::number(150.0 + i * 0.6, 'f', 2));
    }
    return j;
}

struct Services
{
    Services()
    {
        installFakePlatform(dir.path());
        Config::SetServer("http://bench.test/");
        FrameTicker::instance().setManual(true);
        Clock::setFixed(1'800'000'000'000LL);
    }
    QTemporaryDir dir;
};

Services &services()
{
    static Services s;
    return s;
}

// Sets up the race and starts it, with the given weather (-1: whatever the race drew).
void StartRace(qint64 id, int weather)
{
    services();
    Races *races = Races::instance();
    races->ResetForTests();
    Tweens::instance().clear();
    races->InitWithRace(SixteenRunnerRace(id));
    if (weather >= 0) {
        MT19937 mt(9);
        WeatherController::instance()->Init(mt, weather);
    }
    for (int i = 0; i < 3; ++i) // the countdown of 0 s ends on the first frame
        FrameTicker::instance().advance(kDt);
    // Well into the race: the whole field on screen.
    while (races->raceClock < 40)
        FrameTicker::instance().advance(kDt);
}

void Report(benchmark::State &state, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[size_t(double(ms.size()) * 0.95)];
}

// A window with the race view in it, or with the plain sprites.
std::unique_ptr<QQuickView> MakeView(const QByteArray &qml)
{
    auto view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    art::installArtImageProvider(view->engine());
    auto *component = new QQmlComponent(view->engine(), view.get());
    component->setData(qml, QUrl("qrc:/BenchHost.qml"));
    view->setContent(component->url(), component, component->create());
    view->resize(1280, 720);
    view->rootObject()->setSize(QSizeF(1280, 720));
    view->show();
    return view;
}

// 16 moving pictures of a runner's size on a plain window: the cost of drawing alone.
class PlainSprites : public QQuickItem
{
public:
    PlainSprites()
    {
        setFlag(ItemHasContents);
        frame = art::runnerFrame(art::RunnerLook{}, art::Pose::Gallop, 0);
    }
    double offset = 0;
    QImage frame;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        QSGNode *root = old;
        const double s = height() / 560.0 * RaceTrackItem::horseScale;
        const QSizeF size(art::kFrameWidth * s, art::kFrameHeight * s);
        if (!root) {
            root = new QSGNode;
            QSGTexture *tex = window()->createTextureFromImage(frame);
            for (int i = 0; i < 16; ++i) {
                auto *n = window()->createImageNode();
                n->setTexture(tex);
                n->setOwnsTexture(i == 0);
                n->setRect(QRectF(QPointF(0, 0), size));
                root->appendChildNode(n);
            }
        }
        int i = 0;
        for (QSGNode *n = root->firstChild(); n; n = n->nextSibling(), ++i) {
            const double x = std::fmod(offset * 4 + i * 37.0, width());
            static_cast<QSGImageNode *>(n)->setRect(QRectF(QPointF(x, 40 + i * 34.5 * height() / 720), size));
        }
        return root;
    }
};

// The race view's own pictures of one frame, replayed as plain moving sprites: the same drawing
// work as the race view with none of its logic.
class SceneReplay : public QQuickItem
{
public:
    SceneReplay() { setFlag(ItemHasContents); }
    std::vector<TrackSprite> sprites;
    double offset = 0;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        QSGNode *root = old;
        if (!root) {
            root = new QSGNode;
            for (const TrackSprite &sp : sprites) {
                const QSize px(qMax(1, qRound(sp.rect.width())), qMax(1, qRound(sp.rect.height())));
                QImage img = sp.make().scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                auto *n = window()->createImageNode();
                n->setTexture(window()->createTextureFromImage(img));
                n->setOwnsTexture(true);
                n->setRect(QRectF(sp.rect.topLeft(), QSizeF(px)));
                root->appendChildNode(n);
            }
        }
        size_t i = 0;
        // Everything scrolls as under the moving camera, and the runners move against it.
        const double scroll = -std::fmod(offset * 7, 40.0);
        for (QSGNode *n = root->firstChild(); n; n = n->nextSibling(), ++i) {
            auto *img = static_cast<QSGImageNode *>(n);
            const QRectF r = sprites[i].rect;
            const double dx = scroll + (sprites[i].key.startsWith("runner") ? std::fmod(offset * 3, 9.0) : 0);
            img->setRect(QRectF(QPointF(std::round(r.x() + dx), std::round(r.y())), img->rect().size()));
        }
        return root;
    }
};

} // namespace

static void RaceLogic16(benchmark::State &state)
{
    StartRace(7001, -1);
    Races *races = Races::instance();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kFrames; ++i) {
            if (races->phase == Races::Phase::Finished) {
                state.PauseTiming();
                StartRace(7001, -1);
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

static void RaceViewFrames(benchmark::State &state, int weather,
                           const QByteArray &qml = "import QtQuick\nimport Quellmare\nItem { RaceView { anchors.fill: parent } }")
{
    StartRace(7002, weather);
    auto view = MakeView(qml);
    Races *races = Races::instance();
    view->grabWindow(); // textures made once, before timing
    for (int i = 0; i < 120; ++i) {
        FrameTicker::instance().advance(kDt);
        view->grabWindow();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kFrames; ++i) {
            if (races->phase == Races::Phase::Finished) {
                state.PauseTiming();
                StartRace(7002, weather);
                state.ResumeTiming();
            }
            QElapsedTimer t;
            t.start();
            FrameTicker::instance().advance(kDt);
            benchmark::DoNotOptimize(view->grabWindow());
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    Report(state, ms);
    races->ResetForTests();
}

static void RaceView16(benchmark::State &state)
{
    RaceViewFrames(state, 0);
}
BENCHMARK(RaceView16)->Iterations(1)->Unit(benchmark::kMillisecond);

static void RaceView16Rain(benchmark::State &state)
{
    RaceViewFrames(state, 1);
}
BENCHMARK(RaceView16Rain)->Iterations(1)->Unit(benchmark::kMillisecond);

// The track item alone, without the overlay over it: splits the drawing of the track from the rest.
static void RaceTrackOnly16(benchmark::State &state)
{
    RaceViewFrames(state, 0, "import QtQuick\nimport Quellmare\nItem { RaceTrack { anchors.fill: parent } }");
}
BENCHMARK(RaceTrackOnly16)->Iterations(1)->Unit(benchmark::kMillisecond);

static void Baseline16Sprites(benchmark::State &state)
{
    services();
    auto view = MakeView("import QtQuick\nItem { }");
    auto *sprites = new PlainSprites;
    sprites->setParentItem(view->rootObject());
    sprites->setSize(QSizeF(1280, 720));
    view->grabWindow();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kFrames; ++i) {
            QElapsedTimer t;
            t.start();
            sprites->offset += 1;
            sprites->update();
            benchmark::DoNotOptimize(view->grabWindow());
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    Report(state, ms);
}
BENCHMARK(Baseline16Sprites)->Iterations(1)->Unit(benchmark::kMillisecond);

static void SameSceneNoLogic16(benchmark::State &state)
{
    StartRace(7003, 0);
    auto view = MakeView("import QtQuick\nItem { }");
    RaceTrackItem probe;
    auto *replay = new SceneReplay;
    replay->sprites = probe.BuildFrame(*Races::instance(), QSizeF(1280, 720), 0);
    replay->setParentItem(view->rootObject());
    replay->setSize(QSizeF(1280, 720));
    view->grabWindow();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kFrames; ++i) {
            QElapsedTimer t;
            t.start();
            replay->offset += 1;
            replay->update();
            benchmark::DoNotOptimize(view->grabWindow());
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["sprites"] = double(replay->sprites.size());
    Report(state, ms);
    Races::instance()->ResetForTests();
}
BENCHMARK(SameSceneNoLogic16)->Iterations(1)->Unit(benchmark::kMillisecond);
