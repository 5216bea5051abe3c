#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTimer>

namespace qm {

// The per-frame tick. It runs only while someone holds it (an animation, a running race),
// so an idle client wakes up for nothing. Tests drive it with advance().
class FrameTicker : public QObject
{
    Q_OBJECT
public:
    static FrameTicker &instance();

    // Keeps the tick running while at least one holder is registered.
    void hold(const void *holder);
    void release(const void *holder);
    bool isRunning() const { return m_timer.isActive(); }

    // Tests (and the timer) call this: emits tick(dt).
    void advance(double dt);
    // Tests: stop the real timer so only advance() moves time.
    void setManual(bool manual);
    bool isManual() const { return m_manual; }
    double frameTime() const { return m_frameTime; } // seconds of ticked time since start
    int frameCount() const { return m_frames; }

signals:
    void tick(double dt);

private:
    FrameTicker();
    void update();
    void onTimer();

    QTimer m_timer;
    QElapsedTimer m_elapsed;
    QSet<const void *> m_holders;
    double m_frameTime = 0;
    int m_frames = 0;
    bool m_manual = false;
};

} // namespace qm
