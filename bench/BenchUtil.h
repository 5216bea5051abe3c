#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QRect>

#include "platform/Json.h"

namespace benchmark {
class State;
}
class QQuickView;
class QQuickWindow;

// What the client benchmarks share: fake services, a race answer, a window and its frame loop.
namespace qm::bench {

inline constexpr double kDt = 1.0 / 60;
// The race view and the race panel over it, as the main scene stacks them.
inline constexpr const char *kRaceHost =
    "import QtQuick\nimport Quellmare\nItem { RaceView { anchors.fill: parent } RaceUIPanelView {} }";

// Fake platform services and a frozen clock, once per run.
void InstallServices();

// A next-race answer with 16 runners; shortRace: a 1000 m race of about 45 s.
Json SixteenRunnerRace(qint64 id, int timeToRace, int status, bool shortRace = false);
// Sets the race up (weather -1: whatever it drew) and advances it to raceClock (negative: not at all).
void StartRace(const Json &race, int weather, float raceClock);

// A 1280x720 window holding the given QML, shown.
std::unique_ptr<QQuickView> MakeView(const QByteArray &qml);

// One frame through the window's own render path: step() (the frame's logic), then the render loop
// handles an update request (sync, render, flush). Milliseconds of both; rendered counts the frames
// the window really swapped. Queued events are handled afterwards, outside the timing.
double RenderFrame(QQuickWindow *window, const std::function<void()> &step, int *rendered = nullptr);
double RenderFrame(QQuickView *view, const std::function<void()> &step, int *rendered = nullptr);

// With QM_BENCH_SHOTS set to a folder, writes the window there as <name>.png (outside the timed
// part): the same frame before and after a change, to compare and to look at.
void SaveShot(QQuickWindow *window, std::string name);

// A picture as the race view makes its textures: scaled to its size on screen, premultiplied,
// its fully transparent edges cut off (cut: the part kept, in the scaled picture).
QImage PreparedCut(const QImage &src, QSize px, QRect *cut);

// Median and 95th percentile into the state's counters (median_ms, p95_ms).
void Report(benchmark::State &state, std::vector<double> &ms, const char *prefix = "");

// CPU seconds of the whole process, all threads.
double ProcessCpuSeconds();

// Profiles only the timed part: with QM_PERF_CTL set to the control fifo of
// `perf record --control fifo:PATH -D -1`, sampling is on while one of these lives.
class PerfWindow
{
public:
    PerfWindow();
    ~PerfWindow();
    PerfWindow(const PerfWindow &) = delete;
    PerfWindow &operator=(const PerfWindow &) = delete;
};

} // namespace qm::bench
