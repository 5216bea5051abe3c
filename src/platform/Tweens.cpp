/*
 * Runs named float animations and one-shot timers from the frame tick. They share one map by key;
 * advance() steps the unpaused ones, passes the eased value to onUpdate and, at the end, removes
 * the tween and calls onComplete. syncHold() tells the frame ticker whether frames are needed
 * continuously or just when the next timer falls due. Callbacks may change the map, so a serial
 * number tells a tween from a later one under the same key.
 */
#include "platform/Tweens.h"

#include "platform/FrameTicker.h"

#include <algorithm>
#include <vector>

namespace qm {

Tweens &Tweens::instance()
{
    static Tweens t;
    return t;
}

Tweens::Tweens()
{
    connect(&FrameTicker::instance(), &FrameTicker::tick, this, &Tweens::advance);
}

void Tweens::start(const std::string &key, float from, float to, float seconds, Update onUpdate,
                   Complete onComplete, QEasingCurve::Type easing)
{
    Tween t;
    t.from = from;
    t.to = to;
    // A negative time counts as zero; a zero-length tween finishes on the next advance(), not
    // here.
    t.duration = std::max(0.0f, seconds);
    t.curve = QEasingCurve(easing);
    t.onUpdate = std::move(onUpdate);
    t.onComplete = std::move(onComplete);
    t.serial = ++m_serial;
    m_tweens[key] = std::move(t);
    syncHold();
}

void Tweens::delay(const std::string &key, float seconds, Complete onComplete)
{
    start(key, 0, 1, seconds, {}, std::move(onComplete));
    // start() has just registered this as an animation needing every frame, so the flag is
    // followed by a second syncHold() to drop to a single wake-up.
    m_tweens[key].timer = true;
    syncHold();
}

void Tweens::cancel(const std::string &key)
{
    m_tweens.erase(key);
    syncHold();
}

void Tweens::cancelPrefix(const std::string &prefix)
{
    // rfind at position 0 tests for a prefix; an empty prefix removes all tweens.
    for (auto it = m_tweens.begin(); it != m_tweens.end();)
        it = it->first.rfind(prefix, 0) == 0 ? m_tweens.erase(it) : std::next(it);
    syncHold();
}

bool Tweens::isRunning(const std::string &key) const
{
    return m_tweens.count(key) != 0;
}

float Tweens::progress(const std::string &key) const
{
    auto it = m_tweens.find(key);
    if (it == m_tweens.end())
        return -1;
    const Tween &t = it->second;
    return t.duration <= 0 ? 1.0f : std::min(1.0f, t.elapsed / t.duration);
}

float Tweens::remaining(const std::string &key) const
{
    auto it = m_tweens.find(key);
    return it == m_tweens.end() ? 0.0f : std::max(0.0f, it->second.duration - it->second.elapsed);
}

void Tweens::pause(const std::string &key)
{
    auto it = m_tweens.find(key);
    if (it != m_tweens.end())
        it->second.paused = true;
    syncHold();
}

void Tweens::resume(const std::string &key)
{
    auto it = m_tweens.find(key);
    if (it != m_tweens.end())
        it->second.paused = false;
    syncHold();
}

void Tweens::pauseAll()
{
    for (auto &[k, t] : m_tweens)
        t.paused = true;
    syncHold();
}

void Tweens::resumeAll()
{
    for (auto &[k, t] : m_tweens)
        t.paused = false;
    syncHold();
}

// Runs no callback: a tween pushed past its end completes on the next advance() that steps it.
void Tweens::skip(const std::string &key, float seconds)
{
    auto it = m_tweens.find(key);
    if (it != m_tweens.end())
        it->second.elapsed += seconds;
}

void Tweens::clear()
{
    m_tweens.clear();
    syncHold();
}

void Tweens::advance(double dt)
{
    // Callbacks may start, replace or cancel tweens: work from a snapshot of keys and
    // check each tween is still the same one (by serial) before touching it.
    std::vector<std::pair<std::string, uint64_t>> keys;
    keys.reserve(m_tweens.size());
    for (const auto &[k, t] : m_tweens)
        if (!t.paused)
            keys.emplace_back(k, t.serial);
    for (const auto &[key, serial] : keys) {
        auto it = m_tweens.find(key);
        if (it == m_tweens.end() || it->second.serial != serial || it->second.paused)
            continue;
        Tween &t = it->second;
        t.elapsed += float(dt);
        // From 0 to 10 over 2 s with 1 s elapsed, p is 0.5 and a linear curve gives v = 5.
        const float p = t.duration <= 0 ? 1.0f : std::min(1.0f, t.elapsed / t.duration);
        const float v = t.from + (t.to - t.from) * float(t.curve.valueForProgress(p));
        if (t.onUpdate) {
            // A copy is called because the callback may replace or cancel its own tween, which
            // would destroy the function while it runs; t may dangle afterwards, hence the new
            // lookup.
            Update u = t.onUpdate;
            u(v);
            it = m_tweens.find(key);
            if (it == m_tweens.end() || it->second.serial != serial)
                continue;
        }
        if (p >= 1.0f) {
            // Taken out and erased before the call, so that onComplete can start a new tween under
            // the same key without losing it here.
            Complete c = std::move(it->second.onComplete);
            m_tweens.erase(it);
            if (c)
                c();
        }
    }
    syncHold();
    emit advanced(dt);
}

void Tweens::syncHold()
{
    // Animations need every frame; plain timers only the tick when the first is due.
    bool animating = false;
    double firstDue = -1;
    for (const auto &[k, t] : m_tweens) {
        if (t.paused)
            continue;
        if (!t.timer) {
            animating = true;
            break;
        }
        // With timers due in 3 s and 0.25 s, firstDue ends at 0.25.
        const double left = double(t.duration - t.elapsed);
        firstDue = firstDue < 0 ? left : std::min(firstDue, left);
    }
    FrameTicker &ticker = FrameTicker::instance();
    if (animating) {
        ticker.wakeIn(this, -1);
        ticker.hold(this);
    } else {
        ticker.release(this);
        ticker.wakeIn(this, firstDue < 0 ? -1 : std::max(0.0, firstDue));
    }
}

} // namespace qm
