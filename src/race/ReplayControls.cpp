#include "race/ReplayControls.h"

#include <algorithm>
#include <cmath>

#include "race/Races.h"

namespace qm {

namespace {

QString clockText(double seconds)
{
    const int s = std::max(0, int(std::floor(seconds)));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ReplayControls::ReplayControls()
{
    Races *races = Races::instance();
    for (auto sig : {&Races::replayChanged, &Races::phaseChanged, &Races::playbackChanged})
        connect(races, sig, this, [this] {
            emit changed();
            frame();
        });
    connect(races, &Races::frameChanged, this, &ReplayControls::frame);
}

void ReplayControls::frame()
{
    const double p = progress();
    const QString t = timeText(), s = skipText();
    if (p == m_progress && t == m_timeText && s == m_skipText)
        return;
    m_progress = p;
    m_timeText = t;
    m_skipText = s;
    emit progressChanged();
}

bool ReplayControls::shown() const
{
    const Races *r = Races::instance();
    using P = Races::Phase;
    return r->isReplaying() && (r->phase == P::CountingDown || r->phase == P::Racing || r->phase == P::PhotoPause);
}

QStringList ReplayControls::speeds() const
{
    QStringList out;
    for (float s : Races::replaySpeeds)
        out << QString::number(double(s)) + QStringLiteral("\u00d7");
    return out;
}

int ReplayControls::speedIndex() const
{
    const auto &all = Races::replaySpeeds;
    const auto it = std::find(all.begin(), all.end(), Races::instance()->replaySpeed());
    return it == all.end() ? -1 : int(it - all.begin());
}

bool ReplayControls::slowMotion() const
{
    const Races *r = Races::instance();
    return r->clock.running() && r->clock.slowMotion() && r->replaySpeed() > float(RaceClock::slowMotionSpeed);
}

bool ReplayControls::canScrub() const
{
    return Races::instance()->CanSeek();
}

double ReplayControls::progress() const
{
    const Races *r = Races::instance();
    return r->clock.running() ? std::clamp(r->clock.fraction(), 0.0, 1.0) : 0.0;
}

double ReplayControls::finishMark() const
{
    const Races *r = Races::instance();
    if (!r->clock.running() || r->clock.length() <= 0 || r->processRunners.empty())
        return 0;
    return std::clamp(double(r->processRunners.front()->timing.totalTime) / r->clock.length(), 0.0, 1.0);
}

QString ReplayControls::timeText() const
{
    const Races *r = Races::instance();
    if (!r->clock.running())
        return QString();
    return clockText(r->clock.time()) + QStringLiteral(" / ") + clockText(std::ceil(r->clock.length()));
}

QString ReplayControls::skipText() const
{
    return Races::instance()->SkipGoesToEnd() ? QStringLiteral("Skip to results") : QStringLiteral("Skip to finish");
}

void ReplayControls::SetSpeed(int index)
{
    if (index >= 0 && size_t(index) < Races::replaySpeeds.size())
        Races::instance()->SetReplaySpeed(Races::replaySpeeds[size_t(index)]);
}

void ReplayControls::BeginScrub()
{
    Races::instance()->BeginScrub();
}

void ReplayControls::ScrubTo(double fraction)
{
    Races *r = Races::instance();
    if (!r->CanSeek() || !std::isfinite(fraction))
        return;
    r->SeekRace(float(std::clamp(fraction, 0.0, 1.0) * r->clock.length()));
}

void ReplayControls::EndScrub()
{
    Races::instance()->EndScrub();
}

void ReplayControls::SkipToFinish()
{
    Races::instance()->SkipToFinish();
}

} // namespace qm
