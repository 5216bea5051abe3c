/*
 * Turns frame time into race time between 0 and the race's length. Advance moves the clock at
 * rate(), which is 0 during a hold; AdvanceHold runs that hold down separately.
 */
#include "race/RaceClock.h"

#include <algorithm>
#include <cmath>

namespace qm {

void RaceClock::Start(double length, double speed)
{
    m_length = std::isfinite(length) ? std::max(0.0, length) : 0.0;
    m_time = 0;
    m_slowMotion = false;
    m_running = true;
    ClearHold();
    setSpeed(speed);
}

void RaceClock::Stop()
{
    m_running = false;
    m_slowMotion = false;
    ClearHold();
}

void RaceClock::setSpeed(double speed)
{
    m_speed = std::isfinite(speed) && speed > 0 ? speed : 1.0;
}

double RaceClock::rate() const
{
    if (!m_running || holding())
        return 0;
    // The smaller value wins, so slow motion never speeds up a replay already slower than 0.25.
    return m_slowMotion ? std::min(m_speed, slowMotionSpeed) : m_speed;
}

double RaceClock::Advance(double dt)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(dt > 0) || !std::isfinite(dt))
        return 0;
    const double before = m_time;
    m_time = std::min(m_length, m_time + dt * rate());
    return m_time - before;
}

void RaceClock::Seek(double t)
{
    ClearHold();
    m_time = std::isfinite(t) ? std::clamp(t, 0.0, m_length) : 0.0;
}

void RaceClock::Hold(double seconds)
{
    m_hold = m_holdLength = std::max(0.0, seconds);
}

bool RaceClock::AdvanceHold(double dt)
{
    if (!holding() || !(dt > 0))
        return false;
    // At speed 4 a 2 s hold lasts 0.5 s; at speed 0.5 it still lasts 2 s.
    m_hold -= dt * std::max(1.0, m_speed);
    if (m_hold > 1e-9)
        return false;
    ClearHold();
    return true;
}

double RaceClock::holdProgress() const
{
    if (!holding() || m_holdLength <= 0)
        return -1;
    return 1.0 - m_hold / m_holdLength;
}

} // namespace qm
