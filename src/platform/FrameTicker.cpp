#include "platform/FrameTicker.h"

#include <algorithm>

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

void FrameTicker::setManual(bool manual)
{
    m_manual = manual;
    update();
}

void FrameTicker::update()
{
    const bool want = !m_manual && !m_holders.isEmpty();
    if (want && !m_timer.isActive()) {
        m_elapsed.start();
        m_timer.start();
    } else if (!want && m_timer.isActive()) {
        m_timer.stop();
    }
}

void FrameTicker::onTimer()
{
    // A long stall (debugger, suspended laptop) is not replayed as one giant frame.
    const double dt = std::min(0.25, double(m_elapsed.restart()) / 1000.0);
    advance(dt);
}

void FrameTicker::advance(double dt)
{
    m_frameTime += dt;
    ++m_frames;
    emit tick(dt);
}

} // namespace qm
