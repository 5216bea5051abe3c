/*
 * Counts failures per key: fail() sets the time until which wait() reports a delay.
 */
#include "Throttle.h"

#include <algorithm>

namespace qms {

qint64 Throttle::wait(const QString &key, qint64 now) const
{
    const auto it = m_keys.find(key);
    if (it == m_keys.end() || now - it->last >= m_rules.forgetSeconds)
        return 0;
    return std::max<qint64>(0, it->until - now);
}

void Throttle::fail(const QString &key, qint64 now)
{
    if (m_keys.size() >= 100'000)
        prune(now);
    State &s = m_keys[key];
    // A quiet key starts over, so its old failures no longer lengthen the wait.
    if (now - s.last >= m_rules.forgetSeconds)
        s = State();
    s.last = now;
    ++s.failures;
    // With the default rules the 6th failure waits 2 s, the 7th 4 s, and the 15th 900 s instead of
    // 1024. Capping the shift at 20 keeps long runs from overflowing.
    const int over = s.failures - m_rules.freeFailures;
    if (over > 0)
        s.until = now + std::min(m_rules.maxDelay, m_rules.firstDelay << std::min(over - 1, 20));
}

void Throttle::prune(qint64 now)
{
    // Made-up names cost an attacker nothing: keep the table bounded, dropping quiet keys first.
    m_keys.removeIf([&](const auto &it) { return now - it.value().last >= m_rules.forgetSeconds || it.value().until <= now; });
    if (m_keys.size() >= 100'000)
        m_keys.clear();
}

} // namespace qms
