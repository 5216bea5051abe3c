/*
 * Answers time queries from the system or, once fixed, from a stored time that moves only by hand.
 * Both readings switch together.
 */
#include "platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <atomic>

namespace qm {

namespace {
std::atomic<bool> g_fixed{false};
std::atomic<int64_t> g_fixedMs{0};
std::atomic<int64_t> g_startMs{0};

QElapsedTimer &startTimer()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
} // namespace

int64_t Clock::nowMs()
{
    if (g_fixed)
        return g_fixedMs;
    return QDateTime::currentMSecsSinceEpoch();
}

double Clock::sinceStartSeconds()
{
    if (g_fixed)
        return double(g_fixedMs - g_startMs) / 1000.0;
    return double(startTimer().nsecsElapsed()) / 1e9;
}

void Clock::setFixed(int64_t unixMs)
{
    g_fixedMs = unixMs;
    g_startMs = unixMs;
    // Set last, so a thread that sees the clock fixed also sees the new times.
    g_fixed = true;
}

void Clock::advanceMs(int64_t ms)
{
    g_fixedMs += ms;
}

void Clock::useSystem()
{
    g_fixed = false;
}

bool Clock::isFixed()
{
    return g_fixed;
}

} // namespace qm
