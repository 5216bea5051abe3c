/*
 * Runs rewarded adverts in a load, show and reload cycle on top of the platform's
 * RewardedVideoService. Init has to come first: it sets the placement, connects the service's
 * signals and starts the service. The ready signal then leads to LoadAd, and a finished show of
 * the placement loads the next advert. isLoaded carries the state between these steps, while
 * rewardedCallback holds the reward until a completed show takes it. The card's properties and
 * buttons act only when the service is a SimulatedAdService.
 */
#include "ui/common/KvAdWrapper.h"

#include <QJSEngine>
#include <QLoggingCategory>

#include "platform/Platform.h"
#include "ui/common/GameMessage.h"

Q_LOGGING_CATEGORY(lcAds, "qm.ads")

namespace qm {

KvAdWrapper *KvAdWrapper::instance()
{
    static KvAdWrapper *s = new KvAdWrapper();
    current = s;
    return s;
}

KvAdWrapper *KvAdWrapper::create(QQmlEngine *, QJSEngine *)
{
    KvAdWrapper *s = instance();
    // The engine would otherwise take ownership of what the factory returns and delete it with
    // itself, leaving the static pointer dangling.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void KvAdWrapper::attach()
{
    RewardedVideoService *service = Platform::get().ads.get();
    // Init may run again with the same service; connecting twice would run each slot twice per
    // signal.
    if (service == m_service)
        return;
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (!service)
        return;
    connect(service, &RewardedVideoService::initializationComplete, this, &KvAdWrapper::OnInitializationComplete);
    connect(service, &RewardedVideoService::initializationFailed, this, &KvAdWrapper::OnInitializationFailed);
    connect(service, &RewardedVideoService::adLoaded, this, &KvAdWrapper::OnAdLoaded);
    // Load and show failures share one handler, which tells them apart by the first argument.
    connect(service, &RewardedVideoService::adFailedToLoad, this,
            [this](const QString &p, const QString &e, const QString &m) { OnFailed(QStringLiteral("load"), p, e, m); });
    connect(service, &RewardedVideoService::showFailed, this,
            [this](const QString &p, const QString &e, const QString &m) { OnFailed(QStringLiteral("show"), p, e, m); });
    connect(service, &RewardedVideoService::showStarted, this,
            [](const QString &p) { qCInfo(lcAds).noquote() << "advert show started" << p; });
    connect(service, &RewardedVideoService::showClicked, this,
            [](const QString &p) { qCInfo(lcAds).noquote() << "advert clicked" << p; });
    connect(service, &RewardedVideoService::showCompleted, this, &KvAdWrapper::OnShowComplete);
    connect(service, &RewardedVideoService::cardChanged, this, &KvAdWrapper::cardChanged);
}

void KvAdWrapper::Init()
{
    current = this;
    isInitialised = false;
    isLoaded = 0;
    _adUnitId = _androidAdUnitId;
    // Connected before initialize, so a service that answers during that call already finds its
    // slots.
    attach();
    if (!m_service) {
        OnInitializationFailed(QStringLiteral("UNAVAILABLE"), QStringLiteral("no advert service"));
        return;
    }
    m_service->initialize(kGameId, isDev);
}

void KvAdWrapper::OnInitializationComplete()
{
    qCInfo(lcAds) << "advert service ready";
    isInitialised = true;
    LoadAd();
}

void KvAdWrapper::OnInitializationFailed(const QString &error, const QString &message)
{
    qCInfo(lcAds).noquote() << "advert service failed:" << error << message;
    if (GameMessage::DialogExists())
        GameMessage::AddMessage(QStringLiteral("Ads failed to initialise"));
}

void KvAdWrapper::LoadAd()
{
    // Set before the request: a service that answers inside load() then moves the state on to 2 or
    // -1, and this line cannot overwrite its answer.
    isLoaded = 1;
    emit stateChanged();
    if (m_service)
        m_service->load(_adUnitId);
}

void KvAdWrapper::OnAdLoaded(const QString &placement)
{
    // The signal carries the placement it is about; an advert loaded for another one must not mark
    // ours as ready.
    if (placement != _adUnitId)
        return;
    isLoaded = 2;
    emit stateChanged();
    if (adLoadedCallback)
        adLoadedCallback();
}

void KvAdWrapper::ShowAd(std::function<void()> callback)
{
    // Stored before the show starts, so it is in place however soon the service completes. A
    // further call replaces a reward that is still waiting.
    rewardedCallback = std::move(callback);
    ShowAd();
}

void KvAdWrapper::ShowAd()
{
    // While an advert is loading (1) or after a failure (-1) the call does nothing.
    if (isLoaded >= 2 && m_service)
        m_service->show(_adUnitId);
}

void KvAdWrapper::OnShowComplete(const QString &placement, AdCompletion state)
{
    if (placement != _adUnitId)
        return;
    qCInfo(lcAds) << "advert finished" << int(state);
    if (state == AdCompletion::Completed && rewardedCallback) {
        // One reward per view: a later view sets its own.
        auto reward = std::move(rewardedCallback);
        // A moved-from std::function has an unspecified value, so it is emptied by hand. Doing so
        // before the call lets the reward action set a new rewardedCallback without losing it.
        rewardedCallback = {};
        reward();
    }
    // Outside the condition, because a show that ended without completion needs a fresh advert
    // too.
    LoadAd();
}

void KvAdWrapper::OnFailed(const QString &what, const QString &placement, const QString &error,
                           const QString &message)
{
    qCInfo(lcAds).noquote() << "advert failed to" << what << placement << error << message;
    if (isDev) {
        const QString body = QStringLiteral("Ad failed to %1 %2: %3 - %4\n\nRetry?").arg(what, placement, error, message);
        // The retry action requests a new load even when it was the show that failed.
        GameMessage::AddConfirmMessage(body, QStringLiteral("Retry?"), {}, [this] { LoadAgain(); }, {});
    }
    isLoaded = -1;
    emit stateChanged();
}

SimulatedAdService *KvAdWrapper::simulated() const
{
    // Gives null for another kind of service and for no service, so callers have to test the
    // result.
    return qobject_cast<SimulatedAdService *>(m_service.data());
}

void KvAdWrapper::Skip()
{
    if (auto s = simulated())
        s->skip();
}

void KvAdWrapper::Finish()
{
    if (auto s = simulated())
        s->close();
}

void KvAdWrapper::ClickAdvert()
{
    if (auto s = simulated())
        s->click();
}

bool KvAdWrapper::playing() const
{
    auto s = simulated();
    return s && s->playing();
}

int KvAdWrapper::secondsLeft() const
{
    auto s = simulated();
    return s ? s->secondsLeft() : 0;
}

QString KvAdWrapper::countdownText() const
{
    const int left = secondsLeft();
    return left > 0 ? QStringLiteral("Reward in %1").arg(left) : QStringLiteral("Reward earned!");
}

bool KvAdWrapper::testMode() const
{
    auto s = simulated();
    return s && s->testMode();
}

void KvAdWrapper::ResetForTests()
{
    // With m_service cleared, the next attach connects again even to the same service; connections
    // left in place would then deliver everything twice.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = nullptr;
    isInitialised = false;
    isLoaded = 0;
    rewardedCallback = {};
    adLoadedCallback = {};
}

} // namespace qm
