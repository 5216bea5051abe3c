/*
 * Keeps the latest failed request's retry and counts down to it on the frame tick. Failed sets the
 * due time and holds the ticker; fire, reached by timeout, button or server answer, ends the wait
 * and runs the retry. A due time of -1 means nothing waits, and the other methods test for that.
 */
#include "ui/common/ConnectionBanner.h"

#include <algorithm>

#include <QJSEngine>

#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Log.h"

namespace qm {

ConnectionBanner::ConnectionBanner()
{
    connect(&FrameTicker::instance(), &FrameTicker::tick, this, &ConnectionBanner::onTick);
}

ConnectionBanner *ConnectionBanner::instance()
{
    static ConnectionBanner *s = new ConnectionBanner();
    return s;
}

ConnectionBanner *ConnectionBanner::create(QQmlEngine *, QJSEngine *)
{
    ConnectionBanner *b = instance();
    QJSEngine::setObjectOwnership(b, QJSEngine::CppOwnership);
    return b;
}

void ConnectionBanner::Failed(std::function<void()> retry)
{
    m_retry = std::move(retry);
    const int wait = m_nextWait;
    // The doubled wait is for the next failure: 2, 4, 8, 16, then min(30, 32) = 30.
    m_nextWait = std::min(longestWaitSeconds, m_nextWait * 2);
    m_dueMs = Clock::nowMs() + qint64(wait) * 1000;
    m_lastSeconds = wait;
    FrameTicker::instance().hold(this);
    qCInfo(lcNet) << "server not reached; next try in" << wait << "s";
    setShown(true);
    emit changed();
}

void ConnectionBanner::ServerAnswered()
{
    // Reset before fire, so a retry that fails at once waits 2 s again.
    m_nextWait = firstWaitSeconds;
    if (m_dueMs >= 0)
        fire(); // whoever was waiting need not wait any longer
    setShown(false);
}

void ConnectionBanner::RetryNow()
{
    if (m_dueMs >= 0)
        fire();
}

void ConnectionBanner::CancelWaiting()
{
    if (m_dueMs < 0)
        return;
    m_dueMs = -1;
    FrameTicker::instance().release(this);
    emit changed();
}

void ConnectionBanner::Cancel()
{
    CancelWaiting();
    m_retry = {};
    setShown(false);
}

void ConnectionBanner::fire()
{
    // Cleared before the retry runs, because the retry may call Failed and set a new due time.
    m_dueMs = -1;
    FrameTicker::instance().release(this);
    emit changed();
    // Runs a copy, since Failed may replace m_retry during the call.
    if (auto retry = m_retry)
        retry();
}

int ConnectionBanner::secondsLeft() const
{
    if (m_dueMs < 0)
        return 0;
    // Rounds up: 1 ms left gives 1, 2000 ms gives 2999 / 1000 = 2. A time already past gives 0.
    return int(std::max<qint64>(0, (m_dueMs - Clock::nowMs() + 999) / 1000));
}

QString ConnectionBanner::text() const
{
    if (m_dueMs < 0)
        return QStringLiteral("Can't reach the game server — retrying now");
    return QStringLiteral("Can't reach the game server — retrying in %1 s").arg(secondsLeft());
}

void ConnectionBanner::onTick(double)
{
    if (m_dueMs < 0)
        return;
    if (Clock::nowMs() >= m_dueMs) {
        fire();
        return;
    }
    if (const int s = secondsLeft(); s != m_lastSeconds) {
        m_lastSeconds = s;
        emit changed();
    }
}

void ConnectionBanner::setShown(bool s)
{
    if (m_shown == s)
        return;
    m_shown = s;
    emit changed();
}

void ConnectionBanner::ResetForTests()
{
    m_retry = {};
    m_dueMs = -1;
    FrameTicker::instance().release(this);
    m_nextWait = firstWaitSeconds;
    m_lastSeconds = -1;
    setShown(false);
}

} // namespace qm
