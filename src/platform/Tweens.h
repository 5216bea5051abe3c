#pragma once

#include <functional>
#include <map>
#include <string>

#include <QEasingCurve>
#include <QObject>

namespace qm {

// Float tweens keyed by name, advanced by the frame tick. Starting a tween under a running key
// replaces it without calling the old one's completion.
class Tweens : public QObject
{
    Q_OBJECT
public:
    using Update = std::function<void(float value)>;
    using Complete = std::function<void()>;

    static Tweens &instance();

    void start(const std::string &key, float from, float to, float seconds, Update onUpdate = {},
               Complete onComplete = {}, QEasingCurve::Type easing = QEasingCurve::Linear);
    // A plain timer: runs onComplete after the given seconds of frame time.
    void delay(const std::string &key, float seconds, Complete onComplete);
    void cancel(const std::string &key);
    void cancelPrefix(const std::string &prefix);
    bool isRunning(const std::string &key) const;
    float progress(const std::string &key) const; // 0..1, or -1 when not running
    float remaining(const std::string &key) const;
    void pause(const std::string &key);
    void resume(const std::string &key);
    void pauseAll();
    void resumeAll();
    // Moves a running tween forward by seconds (used to catch up after time away).
    void skip(const std::string &key, float seconds);

    void advance(double dt);
    int count() const { return int(m_tweens.size()); }
    void clear();

signals:
    // Every tween has taken this step; clocks that run beside the tweens step with them.
    void advanced(double dt);

private:
    Tweens();
    struct Tween
    {
        float from = 0, to = 0, duration = 0, elapsed = 0;
        QEasingCurve curve;
        Update onUpdate;
        Complete onComplete;
        bool paused = false;
        bool timer = false; // a delay: needs a tick when due, not every frame
        uint64_t serial = 0;
    };
    void syncHold();

    std::map<std::string, Tween> m_tweens;
    uint64_t m_serial = 0;
};

} // namespace qm
