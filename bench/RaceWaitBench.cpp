// The race view waiting for the next field (a poll a minute or more away), as the player leaves it
// on screen: CPU time of the whole process over a wall-clock window, in % of one core. The frame
// ticker and the window's render loop run for real; only the clock of the game stands still.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickView>
#include <QTimer>

#include "BenchUtil.h"
#include "platform/FrameTicker.h"
#include "race/Races.h"

using namespace qm;
using namespace qm::bench;

namespace {

void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void RaceViewWaiting(benchmark::State &state)
{
    const int weather = int(state.range(0));
    StartRace(SixteenRunnerRace(7101, 600, 2), weather, -1);
    auto view = MakeView(kRaceHost);
    int frames = 0;
    QObject::connect(view.get(), &QQuickWindow::frameSwapped, view.get(), [&frames] { ++frames; });
    FrameTicker::instance().setManual(false);
    RunFor(6000); // the first pictures made, the bird landed, the field standing in its stalls
    for (auto _ : state) {
        PerfWindow perf;
        frames = 0;
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = ProcessCpuSeconds();
        RunFor(4000);
        const double cpu = ProcessCpuSeconds() - cpu0;
        const double secs = double(wall.nsecsElapsed()) / 1e9;
        state.counters["cpu_pct"] = cpu / secs * 100;
        state.counters["frames_per_s"] = frames / secs;
    }
    state.counters["waiting"] = Races::instance()->phase == Races::Phase::Waiting;
    FrameTicker::instance().setManual(true);
    Races::instance()->ResetForTests();
}

} // namespace

BENCHMARK(RaceViewWaiting)->ArgName("weather")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);
