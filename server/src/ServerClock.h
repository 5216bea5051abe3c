#pragma once

#include <atomic>

#include <QtGlobal>

namespace qms {

// The server's one clock: real Unix time, or a fixed time that tests move by hand. Read without
// the game lock too (answers from a snapshot), so the fixed time is atomic.
class ServerClock
{
public:
    qint64 nowMs() const;
    qint64 now() const { return nowMs() / 1000; } // Unix seconds

    void setFixed(qint64 unixMs) { m_ms = unixMs; m_fixed = true; }
    void advanceMs(qint64 ms) { m_ms += ms; }
    void setReal() { m_fixed = false; }
    bool isFixed() const { return m_fixed; }

private:
    std::atomic<bool> m_fixed = false;
    std::atomic<qint64> m_ms = 0;
};

} // namespace qms
