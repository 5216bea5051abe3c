// The stables with many stalls, from our server's answer: time from the answer to the tenth frame
// and the process's peak memory meanwhile (the peak is reset first, so run one size per process
// for the figure of a fresh start: bench/run-client-benches.sh does).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickView>

#include "BenchUtil.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/FrameTicker.h"
#include "stable/Stables.h"

QByteArray StablesAnswerFromServer(int horses);

namespace {

// kB of the named line of /proc/self/status.
double StatusKb(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string f = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(f, 0) == 0)
            return std::stod(line.substr(f.size()));
    return 0;
}

void StablesManyStalls(benchmark::State &state)
{
    using namespace qm;
    const int stalls = int(state.range(0));
    const QByteArray text = StablesAnswerFromServer(stalls);
    bool ok = false;
    const Json answer = Json::parse(std::string_view(text.constData(), size_t(text.size())), &ok);
    bench::InstallServices();
    GameManager::instance()->player = std::make_shared<PlayerData>();
    PlayerData::SetSignedIn(GameManager::instance()->player);
    auto view = bench::MakeView("import QtQuick\nimport Quellmare\nItem { StablesView {} }");
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak from here on
        const double before = StatusKb("VmRSS");
        QElapsedTimer t;
        t.start();
        Stables::instance()->GetStablesReturn(answer);
        for (int i = 0; i < 10; ++i)
            bench::RenderFrame(view.get(), [] { FrameTicker::instance().advance(bench::kDt); });
        state.counters["tenth_frame_s"] = double(t.nsecsElapsed()) / 1e9;
        state.counters["peak_MB"] = StatusKb("VmHWM") / 1024;
        state.counters["growth_MB"] = (StatusKb("VmHWM") - before) / 1024;
    }
    bench::SaveShot(view.get(), "stables-" + std::to_string(stalls));
    state.counters["stalls"] = Stables::instance()->slotCount();
    state.counters["answer_ok"] = ok;
}

} // namespace

BENCHMARK(StablesManyStalls)->ArgName("stalls")->Arg(100)->Arg(300)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);
