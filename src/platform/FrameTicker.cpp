#include "platform/FrameTicker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm {

FrameTicker &FrameTicker::instance()
{
    static FrameTicker t;
    return t;
}

FrameTicker::FrameTicker()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(16);
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, &FrameTicker::onTimer);
}

void FrameTicker::hold(const void *holder)
{
    m_holders.insert(holder);
    update();
}

void FrameTicker::release(const void *holder)
{
    m_holders.remove(holder);
    update();
}

void FrameTicker::wakeIn(const void *holder, double seconds, bool keepEarlier)
{
    if (seconds < 0) {
        m_wakes.remove(holder);
    } else {
        // A wait may end a little late, up to a quarter of its length (at most 250 ms), so that many
        // waits (a field of blinking runners, falling weather) share one wake.
        const qint64 due = m_clock.elapsed() + qint64(std::ceil(seconds * 1000));
        auto it = m_wakes.constFind(holder);
        // The same wait asked for again keeps the slack it was given at first.
        if (it != m_wakes.cend() && (std::abs(it->due - due) <= 2 || (keepEarlier && it->due <= due)))
            return;
        m_wakes.insert(holder, {due, due + std::min<qint64>(250, qint64(seconds * 250))});
    }
    update();
}

void FrameTicker::setManual(bool manual)
{
    m_manual = manual;
    update();
}

void FrameTicker::update()
{
    if (m_manual || (m_holders.isEmpty() && m_wakes.isEmpty())) {
        m_timer.stop();
        m_sleeping = m_sleptSinceTick = false;
        return;
    }
    if (!m_timer.isActive() && !m_sleeping)
        m_elapsed.start();
    if (!m_holders.isEmpty()) {
        if (m_sleeping || !m_timer.isActive()) {
            m_sleeping = false;
            m_timer.setInterval(16);
            m_timer.start();
        }
        return;
    }
    // Only waits: sleep until the first is due.
    qint64 due = std::numeric_limits<qint64>::max();
    for (const Wake &w : std::as_const(m_wakes))
        due = std::min(due, w.latest);
    m_sleeping = m_sleptSinceTick = true;
    m_timer.setInterval(int(std::clamp<qint64>(due - m_clock.elapsed(), 0, 24 * 3600 * 1000)));
    m_timer.start();
}

void FrameTicker::onTimer()
{
    // A long stall (debugger, suspended laptop) is not replayed as one giant frame; a sleep is
    // time really waited and is handed on whole.
    const bool slept = m_sleptSinceTick;
    m_sleptSinceTick = m_sleeping;
    const double waited = double(m_elapsed.restart()) / 1000.0;
    const double dt = slept ? waited : std::min(0.25, waited);
    const qint64 now = m_clock.elapsed();
    for (auto it = m_wakes.begin(); it != m_wakes.end();)
        it = it.value().due <= now ? m_wakes.erase(it) : std::next(it);
    m_afterSleep = slept;
    advance(dt);
    m_afterSleep = false;
    if (m_sleeping)
        update();
}

void FrameTicker::advance(double dt)
{
    m_frameTime += dt;
    ++m_frames;
    emit tick(dt);
}

} // namespace qm
