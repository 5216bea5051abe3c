/*
 * Sets up a repeatable race and window for the client benchmarks, then times frames in them. The
 * usual path is a race answer from SixteenRunnerRace into StartRace, a window from MakeView,
 * RenderFrame once per sample, and Report over the samples. StartRace and MakeView both install
 * the fake services first, so either may come first. The race, the tweens, the weather and the
 * ticker are process-wide singletons, so only one race can be set up at a time.
 */
#include "BenchUtil.h"

#include <algorithm>
#include <ctime>
#include <string>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include "art/ArtLibrary.h"
#include "core/Config.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Tweens.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "race/WeatherController.h"
#include "support/FakePlatform.h"

namespace qm::bench {

void InstallServices()
{
    // The static initialiser makes the body run once however often this is called. The directory
    // object is never deleted, so the path given to the fake platform stays valid until the
    // process ends.
    static QTemporaryDir *dir = [] {
        auto *d = new QTemporaryDir;
        installFakePlatform(d->path());
        Config::SetServer("http://bench.test/");
        FrameTicker::instance().setManual(true);
        Clock::setFixed(1'800'000'000'000LL);
        return d;
    }();
    (void)dir;
}

// Every value goes in as a string, numbers too. Runner keys are a prefix and a field, such as
// "h3win". Runner ids are id * 100 + i + 1, so race 7201 has 720101 to 720116 and races with
// different ids share no runner.
Json SixteenRunnerRace(qint64 id, int timeToRace, int status, bool shortRace)
{
    Json j = Json::object();
    auto put = [&j](const std::string &k, const QString &v) { j.add(k, Json(v)); };
    put("raceid", QString::number(id));
    put("sraceid", QString::number(id));
    put("trackname", "Willowmere Downs");
    put("racelength", shortRace ? "1000" : "2400");
    put("horses", "16");
    put("trackcondition", "2");
    put("status", QString::number(status));
    put("spec1", "1");
    put("spec2", "0");
    put("prize1", "1000");
    put("prize2", "500");
    put("prize3", "250");
    put("timetorace", QString::number(timeToRace));
    put("trackstyle", "0");
    const int fx[] = {0, 5, 0, 6, 0, 3, 0, 7, 0, 1, 0, 4, 0, 2, 0, 0};
    for (int i = 0; i < 16; ++i) {
        const std::string p = "h" + std::to_string(i);
        put(p + "id", QString::number(id * 100 + i + 1));
        put(p + "name", QStringLiteral("Runner %1").arg(i + 1));
        // Each channel steps by itself without carrying into the next: runner 15 gets 0xb8783a
        // from 0x8b5a2b.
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
        // Times rise with the index, so runner 0 is the fastest: 45.00 to 51.75 s in a short race,
        // 150.00 to 159.00 s in a long one.
        const double t = shortRace ? 45.0 + i * 0.45 : 150.0 + i * 0.6;
        put(p + "time", QString::number(t, 'f', 2));
    }
    return j;
}

// Clears what an earlier race left in the singletons before the new one is set up, so benchmarks
// can follow each other in one process.
void StartRace(const Json &race, int weather, float raceClock)
{
    InstallServices();
    Races *races = Races::instance();
    races->ResetForTests();
    races->setInfoPanel(RaceUIPanel::instance()); // the race panel over the view, as the game wires it
    Tweens::instance().clear();
    races->InitWithRace(race);
    if (weather >= 0) {
        // A fixed seed, so a given weather is set up from the same random numbers on every run.
        MT19937 mt(9);
        WeatherController::instance()->Init(mt, weather);
    }
    if (raceClock < 0)
        return;
    for (int i = 0; i < 3; ++i) // a countdown of 0 s ends on the first frame
        FrameTicker::instance().advance(kDt);
    // Steps whole frames, so the clock may end slightly past raceClock. The phase check ends the
    // loop when the race finishes before that time is reached.
    while (races->raceClock < raceClock && races->phase != Races::Phase::Finished)
        FrameTicker::instance().advance(kDt);
}

// The QML must load without errors and have an Item as its root, since the root object is sized
// straight after creation. The component is a child of the view and is freed with it.
std::unique_ptr<QQuickView> MakeView(const QByteArray &qml)
{
    InstallServices();
    auto view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    art::installArtImageProvider(view->engine());
    auto *component = new QQmlComponent(view->engine(), view.get());
    component->setData(qml, QUrl("qrc:/BenchHost.qml"));
    view->setContent(component->url(), component, component->create());
    view->resize(1280, 720);
    view->rootObject()->setSize(QSizeF(1280, 720));
    view->show();
    // Lets the window handle its pending show events before the first timed frame.
    QCoreApplication::processEvents();
    return view;
}

// The swap counter is connected for this one frame only. Its count is added to rendered, not
// assigned, so one variable can total many frames and the caller must start it at 0.
double RenderFrame(QQuickWindow *window, const std::function<void()> &step, int *rendered)
{
    int swapped = 0;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { ++swapped; });
    QElapsedTimer t;
    t.start();
    step();
    QEvent request(QEvent::UpdateRequest);
    // sendEvent delivers at once, so the window's handling of the request falls inside the timing;
    // a posted event would run after the clock is read.
    QCoreApplication::sendEvent(window, &request);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    QCoreApplication::processEvents();
    if (rendered)
        *rendered += swapped;
    return ms;
}

double RenderFrame(QQuickView *view, const std::function<void()> &step, int *rendered)
{
    // The cast selects the QQuickWindow overload; without it this function would call itself.
    return RenderFrame(static_cast<QQuickWindow *>(view), step, rendered);
}

QImage PreparedCut(const QImage &src, QSize px, QRect *cut)
{
    QImage img = src.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The bounds start inverted, so the first visible pixel sets all four. r stays -1 if there is
    // none.
    int l = img.width(), r = -1, t = img.height(), b = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) {
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = y;
            }
    // Both corners are inclusive: l = 2 and r = 5 give a width of 4. A fully transparent picture
    // gives a null rectangle, for which QImage::copy returns the whole scaled picture.
    const QRect box = r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
    if (cut)
        *cut = box;
    return img.copy(box);
}

// Sorts the caller's samples in place, so their time order is lost. With no samples the counters
// are not created.
void Report(benchmark::State &state, std::vector<double> &ms, const char *prefix)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    const std::string p(prefix);
    state.counters[p + "median_ms"] = ms[ms.size() / 2];
    // Ten samples give index 9 from 9.5, the slowest one; the median above takes index 5, the
    // upper of the middle two.
    state.counters[p + "p95_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
}

// Meant for the difference of two readings, which can exceed the wall time when several threads
// work.
double ProcessCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Does nothing when the variable is unset, and ignores a path that cannot be opened, so benchmarks
// run the same without a profiler. Unbuffered writing passes the command on at once.
static void PerfControl(const char *command)
{
    const QByteArray path = qgetenv("QM_PERF_CTL");
    if (path.isEmpty())
        return;
    QFile f(QString::fromLocal8Bit(path));
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        f.write(command);
}

PerfWindow::PerfWindow()
{
    PerfControl("enable\n");
}

PerfWindow::~PerfWindow()
{
    PerfControl("disable\n");
}

void SaveShot(QQuickWindow *window, std::string name)
{
    const QString dir = qEnvironmentVariable("QM_BENCH_SHOTS");
    if (dir.isEmpty())
        return;
    // Benchmark names with arguments contain slashes, as in "BM_X/10", which would be read as
    // folders. The target folder must already exist.
    std::replace(name.begin(), name.end(), '/', '_');
    window->grabWindow().save(dir + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
}

} // namespace qm::bench
