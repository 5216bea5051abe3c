#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "race/CountdownText.h"
#include "ui/Panel.h"

namespace qm {

class Navigator;
class TrackRunner;

// The overlay of the race view: race number, country, conditions, the runners with their win
// odds, the countdown, the running order of the leaders, the cash and the country's activity
// ticker. The race view drives it once attached (see Register).
class RaceUIPanel : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(RaceUIPanel)
    Q_PROPERTY(QString cash READ cash NOTIFY cashChanged)
    Q_PROPERTY(QString countryName READ countryName NOTIFY infoChanged)
    Q_PROPERTY(QString raceNum READ raceNum NOTIFY infoChanged)
    Q_PROPERTY(QString raceInfo READ raceInfo NOTIFY infoChanged)
    Q_PROPERTY(QString runnerList READ runnerList NOTIFY infoChanged)
    Q_PROPERTY(int runnerCount READ runnerCount NOTIFY infoChanged)
    Q_PROPERTY(QVariantList runnerRows READ runnerRows NOTIFY infoChanged)
    Q_PROPERTY(bool runnerListShown READ runnerListShown NOTIFY infoChanged)
    Q_PROPERTY(bool raceInfoShown READ raceInfoShown NOTIFY infoChanged)
    Q_PROPERTY(qm::CountdownText *raceCountdown READ raceCountdown CONSTANT)
    Q_PROPERTY(bool countdownShown READ countdownShown NOTIFY infoChanged)
    Q_PROPERTY(QStringList runnerOrder READ runnerOrder NOTIFY orderChanged)
    Q_PROPERTY(bool runnerOrderShown READ runnerOrderShown NOTIFY orderChanged)
    Q_PROPERTY(QString ticker READ ticker NOTIFY tickerChanged)
    Q_PROPERTY(bool tickerShown READ tickerShown NOTIFY tickerChanged)
    Q_PROPERTY(double tickerSlide READ tickerSlide NOTIFY tickerSlideChanged)
    Q_PROPERTY(bool mainNavShown READ mainNavShown NOTIFY buttonsChanged)
    Q_PROPERTY(bool chatButtonShown READ chatButtonShown NOTIFY buttonsChanged)
    Q_PROPERTY(bool profileButtonShown READ profileButtonShown NOTIFY buttonsChanged)
    Q_PROPERTY(bool settingsButtonShown READ settingsButtonShown NOTIFY buttonsChanged)
    Q_PROPERTY(bool soundOnShown READ soundOnShown NOTIFY buttonsChanged)
    Q_PROPERTY(bool soundOn READ soundOn NOTIFY buttonsChanged)
    Q_PROPERTY(bool soundOnSettings READ soundOnSettings NOTIFY buttonsChanged)
public:
    static constexpr const char *tickerAnimateKey = "TickerAniamte";
    static constexpr const char *tickerChangeKey = "TickerChange";
    static constexpr float tickerStepSeconds = 5;
    static inline const QString ownHorseColor = QStringLiteral("#FFB000");

    // Attaches this panel to the race view and the cash display, and registers the results.
    static void Register(Navigator *nav);

    // Race view calls.
    Q_INVOKABLE void Init();
    void UpdateRaceInfo();
    void StartCountdown(int timeUntil, std::function<void()> callback = {});
    void ShowTimer();
    void HideTimer();
    void HideOrder();
    void UpdateRunnerOrder(const std::vector<TrackRunner *> &runners);
    void HideMainNaveButtons();
    void ShowMainNaveButtons();
    Q_INVOKABLE void Close();

    // The cash text; does nothing until the panel exists. Gains that arrive while a race is
    // about to run or running are held back until it has been shown to its end, so the balance
    // never tells the result first; spending shows at once.
    static void UpdateCash();
    // True while a race on the track is being fetched, counted down or run.
    static bool HoldsGains();
    int64_t heldCash() const { return m_held; }

    // Controls. The view finds the text line nearest the touch and passes its index.
    Q_INVOKABLE void ClickRunners(int line);
    Q_INVOKABLE void ClickTicker();
    Q_INVOKABLE void ClickSettings();
    Q_INVOKABLE void ClickChat();
    Q_INVOKABLE void ClickProfile();
    Q_INVOKABLE void ClickMap();
    Q_INVOKABLE void ClickStables();
    Q_INVOKABLE void ClickRaceList();
    Q_INVOKABLE void SaveSoundState(bool on);

    // Ticker.
    void GetTicker();
    void GotTicker(const Json &j);
    void AnimateTickerOn();
    void AnimateTickerOff();
    bool ShowNextTicker();
    static QString StripTags(const QString &s);

    QStringList tickerArr;
    int tickerPos = 0;
    QString tickerAction;
    int64_t tickerID = 0;
    bool tickerChange = false; // the ticker has run once

    QString cash() const { return m_cash; }
    QString countryName() const { return m_countryName; }
    QString raceNum() const { return m_raceNum; }
    QString raceInfo() const { return m_raceInfo; }
    QString runnerList() const { return m_runnerList; }
    int runnerCount() const { return m_runnerCount; }
    // The runner list line by line, for the view's own-horse mark: {text, own}.
    QVariantList runnerRows() const { return m_runnerRows; }
    bool runnerListShown() const { return m_runnerListShown; }
    bool raceInfoShown() const { return m_raceInfoShown; }
    CountdownText *raceCountdown() { return &m_countdown; }
    bool countdownShown() const { return m_countdownShown; }
    QStringList runnerOrder() const { return m_order; }
    bool runnerOrderShown() const { return m_orderShown; }
    QString ticker() const { return m_ticker; }
    bool tickerShown() const { return m_tickerShown; }
    double tickerSlide() const { return m_tickerSlide; }
    bool mainNavShown() const { return m_mainNav; }
    // The window turned tall or wide: "Chat" shows only while the chat is not on screen for good.
    void ScreenShapeChanged();
    bool chatButtonShown() const { return m_chatButton; }
    bool profileButtonShown() const { return m_profileButton; }
    bool settingsButtonShown() const { return m_settingsButton; }
    bool soundOnShown() const { return m_soundOnShown; }
    bool soundOn() const { return m_soundOn; }
    bool soundOnSettings() const { return m_soundOnSettings; }

    // Tests: hidden, empty, ticker stopped.
    void ResetForTests();

signals:
    void cashChanged();
    void infoChanged();
    void orderChanged();
    void tickerChanged();
    void tickerSlideChanged();
    void buttonsChanged();

private:
    RaceUIPanel();
    void setTicker(const QString &t);
    void setTickerShown(bool s);
    void setTickerSlide(double x);

    CountdownText m_countdown;
    int64_t m_lastCash = -1; // the balance last seen
    int64_t m_held = 0;       // gains not shown yet
    QString m_cash, m_countryName, m_raceNum, m_raceInfo, m_runnerList, m_ticker;
    int m_runnerCount = 0;
    QVariantList m_runnerRows;
    bool m_runnerListShown = false, m_raceInfoShown = false, m_countdownShown = false;
    QStringList m_order;
    bool m_orderShown = false;
    bool m_tickerShown = false;
    double m_tickerSlide = -0.5;
    bool m_mainNav = true, m_chatButton = true, m_profileButton = false, m_settingsButton = true;
    bool m_soundOnShown = false, m_soundOn = true, m_soundOnSettings = true;
};

} // namespace qm
