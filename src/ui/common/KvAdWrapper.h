#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "platform/AdService.h"

class QJSEngine;
class QQmlEngine;

namespace qm {

// The thin layer over the rewarded-video service: initialises it, keeps one advert loaded and runs
// the reward action when an advert was watched to the end. The card the player sees while an
// advert plays binds to `playing` / `secondsLeft` and calls Skip / Finish.
class KvAdWrapper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool playing READ playing NOTIFY cardChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY cardChanged)
    Q_PROPERTY(bool canClose READ canClose NOTIFY cardChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY cardChanged)
    Q_PROPERTY(bool testMode READ testMode NOTIFY cardChanged)
    Q_PROPERTY(int adSeconds READ adSeconds CONSTANT)
public:
    static KvAdWrapper *instance();
    static KvAdWrapper *create(QQmlEngine *, QJSEngine *);
    static inline KvAdWrapper *current = nullptr;

    // The service's game identifier (our own network's numeric id).
    static inline const QString kGameId = QStringLiteral("4187203");
    // Development builds run the service in test mode and offer to retry a failed advert.
    static inline bool isDev = false;

    QString _androidAdUnitId = QStringLiteral("rewardedVideo");
    QString _iOSAdUnitId = QStringLiteral("rewardedVideo");
    QString _adUnitId;
    bool isInitialised = false;
    int isLoaded = 0; // 0 nothing asked, 1 loading, 2 ready, -1 the last load or show failed
    std::function<void()> rewardedCallback;
    std::function<void()> adLoadedCallback;

    void Init();
    void LoadAd();
    Q_INVOKABLE bool isReady() const { return isInitialised && isLoaded == 2; }
    void ShowAd(std::function<void()> callback);
    Q_INVOKABLE void ShowAd();
    Q_INVOKABLE void LoadAgain() { LoadAd(); }

    // The card's buttons.
    Q_INVOKABLE void Skip();
    Q_INVOKABLE void Finish();
    Q_INVOKABLE void ClickAdvert();

    bool playing() const;
    int secondsLeft() const;
    bool canClose() const { return playing() && secondsLeft() <= 0; }
    QString countdownText() const;
    bool testMode() const;
    int adSeconds() const { return SimulatedAdService::kAdSeconds; }

    void ResetForTests();

signals:
    void cardChanged();
    void stateChanged();

private:
    KvAdWrapper() = default;
    void attach();
    void OnInitializationComplete();
    void OnInitializationFailed(const QString &error, const QString &message);
    void OnAdLoaded(const QString &placement);
    void OnFailed(const QString &what, const QString &placement, const QString &error, const QString &message);
    void OnShowComplete(const QString &placement, AdCompletion state);
    SimulatedAdService *simulated() const;

    QPointer<RewardedVideoService> m_service;
};

} // namespace qm
