// Cost of the procedural art: one runner's frames, a 16-runner race, and the start-up pictures.
#include <benchmark/benchmark.h>

#include "art/ArtLibrary.h"

namespace {

using namespace qm::art;

// A look no earlier iteration has drawn, so every frame is really coloured.
RunnerLook freshLook(int serial)
{
    RunnerLook l;
    l.col1 = QColor::fromRgb(0x20 + serial % 200, 0x40 + (serial / 200) % 200, 0x60);
    l.col2 = QColor(30, 20, 10);
    l.col3 = QColor::fromHsv((serial * 37) % 360, 200, 220);
    l.col5 = QColor(250, 220, 60);
    l.saddle = serial % saddlePatternCount();
    l.number = serial % 16 + 1;
    return l;
}

void drawAllFrames(const RunnerLook &l)
{
    benchmark::DoNotOptimize(runnerFrame(l, Pose::Standing));
    benchmark::DoNotOptimize(runnerFrame(l, Pose::Blinking));
    for (int f = 0; f < gallopFrameCount(); ++f)
        benchmark::DoNotOptimize(runnerFrame(l, Pose::Gallop, f));
}

// Templates already drawn (as in a running game): colour, saddle and number every frame.
void BM_RunnerFrameSet(benchmark::State &state)
{
    drawAllFrames(freshLook(0));
    int serial = 1;
    for (auto _ : state)
        drawAllFrames(freshLook(serial++));
    state.SetLabel(std::to_string(gallopFrameCount() + 2) + " frames");
}
BENCHMARK(BM_RunnerFrameSet)->Unit(benchmark::kMillisecond);

// The same from a cold cache: the grey templates are drawn too.
void BM_RunnerFrameSetCold(benchmark::State &state)
{
    int serial = 100000;
    for (auto _ : state) {
        clearCache();
        drawAllFrames(freshLook(serial++));
    }
}
BENCHMARK(BM_RunnerFrameSetCold)->Unit(benchmark::kMillisecond);

// What a race set-up costs: 16 runners with their first gallop frame and the standing pose
// (the rest of each cycle is drawn as the race shows it), then the full cycles.
void BM_SixteenRunnerRaceFirstFrames(benchmark::State &state)
{
    drawAllFrames(freshLook(0));
    int serial = 200000;
    for (auto _ : state)
        for (int i = 0; i < 16; ++i) {
            const RunnerLook l = freshLook(serial++);
            benchmark::DoNotOptimize(runnerFrame(l, Pose::Standing));
            benchmark::DoNotOptimize(runnerFrame(l, Pose::Gallop, 0));
        }
}
BENCHMARK(BM_SixteenRunnerRaceFirstFrames)->Unit(benchmark::kMillisecond);

void BM_SixteenRunnerRaceAllFrames(benchmark::State &state)
{
    drawAllFrames(freshLook(0));
    int serial = 300000;
    for (auto _ : state)
        for (int i = 0; i < 16; ++i)
            drawAllFrames(freshLook(serial++));
}
BENCHMARK(BM_SixteenRunnerRaceAllFrames)->Unit(benchmark::kMillisecond);

// The same with the frames drawn ahead on worker threads, as a race set-up does.
void BM_SixteenRunnerRacePrepared(benchmark::State &state)
{
    drawAllFrames(freshLook(0));
    int serial = 400000;
    for (auto _ : state) {
        QList<RunnerLook> looks;
        for (int i = 0; i < 16; ++i)
            looks << freshLook(serial++);
        prepareRunnerFrames(looks);
    }
}
BENCHMARK(BM_SixteenRunnerRacePrepared)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every picture of the track, the icons and the portrait parts, from a cold cache.
void BM_StartupArtCache(benchmark::State &state)
{
    for (auto _ : state) {
        clearCache();
        for (int n = 1; n <= 7; ++n)
            benchmark::DoNotOptimize(backgroundTile(n));
        for (int s = 0; s < 3; ++s) {
            benchmark::DoNotOptimize(fenceBack(s));
            benchmark::DoNotOptimize(fenceFront(s));
        }
        for (int n = 1; n <= 11; ++n)
            benchmark::DoNotOptimize(scenery(n));
        for (int i = 0; i < billboardCount(); ++i)
            benchmark::DoNotOptimize(billboard(i));
        for (const QString &name : iconNames())
            benchmark::DoNotOptimize(icon(name));
        benchmark::DoNotOptimize(standing(true));
        benchmark::DoNotOptimize(standing(false));
        for (int f = 0; f < gallopFrameCount(); ++f)
            benchmark::DoNotOptimize(gallop(f));
        benchmark::DoNotOptimize(portraitHead(false, true));
        benchmark::DoNotOptimize(portraitHead(true, true));
    }
}
BENCHMARK(BM_StartupArtCache)->Unit(benchmark::kMillisecond);

// A head portrait as the stables show it.
void BM_Portrait(benchmark::State &state)
{
    PortraitLook l;
    benchmark::DoNotOptimize(portrait(l));
    int serial = 0;
    for (auto _ : state) {
        l.col1 = QColor::fromRgb(serial % 256, (serial / 256) % 256, 90);
        ++serial;
        benchmark::DoNotOptimize(portrait(l));
    }
}
BENCHMARK(BM_Portrait)->Unit(benchmark::kMillisecond);

} // namespace

// ---------------------------------------------------------------------------------------------
// The first race of a run: the field's pictures from a cold cache (templates, special parts,
// effects and every frame of the 16 runners of the race view's benchmark field), as CPU time of
// all threads and as wall time.
#include <ctime>
#include <vector>

#include "BenchUtil.h"
#include "race/Races.h"

namespace {

QList<RunnerLook> BenchFieldLooks()
{
    qm::bench::StartRace(qm::bench::SixteenRunnerRace(7201, 600, 2), 0, -1);
    QList<RunnerLook> looks;
    for (const auto &r : qm::Races::instance()->runners)
        looks << r->artLook;
    qm::Races::instance()->ResetForTests();
    return looks;
}

double P95(const std::vector<double> &v)
{
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, size_t(double(s.size()) * 0.95))];
}

void BM_ColdField(benchmark::State &state)
{
    const QList<RunnerLook> looks = BenchFieldLooks();
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        const double cpu0 = qm::bench::ProcessCpuSeconds();
        state.ResumeTiming();
        prepareRunnerFrames(looks);
        state.counters["cpu_all_threads_ms"] = (qm::bench::ProcessCpuSeconds() - cpu0) * 1000;
    }
}
BENCHMARK(BM_ColdField)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p95", P95);

} // namespace
