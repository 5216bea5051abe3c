#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

namespace qm {

// The per-frame tick. It runs only while someone holds it (an animation, a running race),
// so an idle client wakes up for nothing. A holder that only waits (a timer, a blink) asks for
// one tick at a time instead: the ticker sleeps until then. Tests drive it with advance().
class FrameTicker : public QObject
{
    Q_OBJECT
public:
    static FrameTicker &instance();

    // Keeps the tick running while at least one holder is registered.
    void hold(const void *holder);
    void release(const void *holder);
    // One tick after the given seconds (replaces the holder's earlier wake; negative: none).
    // keepEarlier: a wake already due sooner stays as it is.
    void wakeIn(const void *holder, double seconds, bool keepEarlier = false);
    bool isRunning() const { return m_timer.isActive(); }
    bool isSleeping() const { return m_timer.isActive() && m_sleeping; }

    // Tests (and the timer) call this: emits tick(dt).
    void advance(double dt);
    // Tests: stop the real timer so only advance() moves time.
    void setManual(bool manual);
    bool isManual() const { return m_manual; }
    double frameTime() const { return m_frameTime; } // seconds of ticked time since start
    int frameCount() const { return m_frames; }
    // The current tick ends a sleep: its dt is time waited, not a frame's length.
    bool afterSleep() const { return m_afterSleep; }

signals:
    void tick(double dt);

private:
    FrameTicker();
    void update();
    void onTimer();

    QTimer m_timer;
    QElapsedTimer m_elapsed; // since the last tick, while the timer runs
    QSet<const void *> m_holders;
    struct Wake
    {
        qint64 due, latest; // ms on m_clock
    };
    QHash<const void *, Wake> m_wakes;
    QElapsedTimer m_clock;
    bool m_sleeping = false, m_sleptSinceTick = false, m_afterSleep = false;
    double m_frameTime = 0;
    int m_frames = 0;
    bool m_manual = false;
};

} // namespace qm
