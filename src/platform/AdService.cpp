/*
 * Plays the part of an advert network using timers and signals alone. Control runs from initialize
 * to load to show; tick then counts the seconds down, and skip or close ends the view through
 * finish, which reports the outcome. One placement is kept loaded at a time, and a view uses it
 * up.
 */
#include "platform/AdService.h"

#include <QPointer>

#include "platform/Tweens.h"

namespace qm {

namespace {
int s_serial = 0;
}

SimulatedAdService::SimulatedAdService(QObject *parent) : RewardedVideoService(parent)
{
    // A serial number per object keeps the timer keys of two services apart.
    m_key = "ad-service-" + std::to_string(++s_serial);
}

// The tweens may be gone already when the platform's services go at exit: leave them alone here;
// the timers' actions check that the service still lives.
SimulatedAdService::~SimulatedAdService() = default;

void SimulatedAdService::initialize(const QString &gameId, bool testMode)
{
    m_testMode = testMode;
    // The test switch clears itself, so a second attempt can succeed.
    if (failInit || gameId.isEmpty()) {
        failInit = false;
        emit initializationFailed(QStringLiteral("INTERNAL_ERROR"), QStringLiteral("the advert service did not start"));
        return;
    }
    m_initialised = true;
    emit initializationComplete();
}

void SimulatedAdService::load(const QString &placement)
{
    if (!m_initialised || failLoad) {
        failLoad = false;
        emit adFailedToLoad(placement, QStringLiteral("NO_FILL"), QStringLiteral("no advert to show"));
        return;
    }
    m_loading = placement;
    Tweens::instance().delay(m_key + "-load", kLoadSeconds, [self = QPointer(this), placement] {
        if (!self)
            return;
        SimulatedAdService *s = self;
        s->m_loading.clear();
        s->m_loaded = placement;
        emit s->adLoaded(placement);
    });
}

void SimulatedAdService::show(const QString &placement)
{
    if (m_playing)
        return;
    // A failed show leaves m_loaded as it was, so a loaded placement can still be shown
    // afterwards.
    if (m_loaded != placement || failShow) {
        failShow = false;
        emit showFailed(placement, QStringLiteral("NOT_READY"), QStringLiteral("the advert is not loaded"));
        return;
    }
    m_loaded.clear(); // one view per load
    m_showing = placement;
    m_playing = true;
    m_secondsLeft = kAdSeconds;
    emit showStarted(placement);
    emit cardChanged();
    Tweens::instance().delay(m_key + "-tick", 1.0f, [self = QPointer(this)] {
        if (self)
            self->tick();
    });
}

void SimulatedAdService::tick()
{
    if (!m_playing || m_secondsLeft <= 0)
        return;
    --m_secondsLeft;
    emit cardChanged();
    // The timer is set again only while time remains: five ticks take the count from 5 to 0, and
    // the card then waits for the viewer.
    if (m_secondsLeft > 0) {
        Tweens::instance().delay(m_key + "-tick", 1.0f, [self = QPointer(this)] {
            if (self)
                self->tick();
        });
    }
}

void SimulatedAdService::skip()
{
    // Skipping after the countdown has reached 0 still counts as completed.
    if (m_playing)
        finish(m_secondsLeft > 0 ? AdCompletion::Skipped : AdCompletion::Completed);
}

void SimulatedAdService::close()
{
    if (m_playing && m_secondsLeft <= 0)
        finish(AdCompletion::Completed);
}

void SimulatedAdService::click()
{
    if (m_playing)
        emit showClicked(m_showing);
}

void SimulatedAdService::finish(AdCompletion state)
{
    Tweens::instance().cancel(m_key + "-tick");
    // Copied because m_showing is cleared before the signals go out. State is reset first, so a
    // handler of showCompleted already finds the service idle and may start another show.
    const QString placement = m_showing;
    m_playing = false;
    m_showing.clear();
    m_secondsLeft = 0;
    emit cardChanged();
    emit showCompleted(placement, state);
}

} // namespace qm
