/*
 * Reads the fixed time while one is set, else the system clock.
 */
#include "ServerClock.h"

#include <QDateTime>

namespace qms {

qint64 ServerClock::nowMs() const
{
    return m_fixed ? m_ms.load() : QDateTime::currentMSecsSinceEpoch();
}

} // namespace qms
