#pragma once

#include <QObject>
#include <QString>

namespace qm {

// How a shown advert ended.
enum class AdCompletion { Completed, Skipped, Unknown };

// A rewarded-video advertising service: initialise once, load a placement, show it, and hear back
// through the signals. All notifications arrive on the main thread.
class RewardedVideoService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void initialize(const QString &gameId, bool testMode) = 0;
    virtual void load(const QString &placement) = 0;
    virtual void show(const QString &placement) = 0;

signals:
    void initializationComplete();
    void initializationFailed(const QString &error, const QString &message);
    void adLoaded(const QString &placement);
    void adFailedToLoad(const QString &placement, const QString &error, const QString &message);
    void showStarted(const QString &placement);
    void showClicked(const QString &placement);
    void showFailed(const QString &placement, const QString &error, const QString &message);
    void showCompleted(const QString &placement, qm::AdCompletion state);
    // The simulated player's card changed (playing, seconds left).
    void cardChanged();
};

// The game's own advert network: "loads" an advert after a short wait, plays it as a full-screen
// card of our own art with a countdown, and lets the viewer skip (no reward) or close it once the
// countdown has run out (reward). Time comes from the frame tweens, so tests advance it.
class SimulatedAdService : public RewardedVideoService
{
    Q_OBJECT
public:
    explicit SimulatedAdService(QObject *parent = nullptr);
    ~SimulatedAdService() override;

    static constexpr float kLoadSeconds = 0.4f;
    static constexpr int kAdSeconds = 5;

    void initialize(const QString &gameId, bool testMode) override;
    void load(const QString &placement) override;
    void show(const QString &placement) override;

    bool playing() const { return m_playing; }
    int secondsLeft() const { return m_secondsLeft; }
    bool testMode() const { return m_testMode; }
    QString placement() const { return m_showing; }
    // The viewer: skip forfeits the reward; close is only possible once the countdown ended.
    void skip();
    void close();
    void click();

    // Tests: the next initialise / load / show fails.
    bool failInit = false, failLoad = false, failShow = false;

private:
    void tick();
    void finish(AdCompletion state);

    bool m_initialised = false, m_testMode = false, m_playing = false;
    QString m_loaded, m_loading, m_showing;
    int m_secondsLeft = 0;
    std::string m_key;
};

} // namespace qm
