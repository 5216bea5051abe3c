#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

// One row of the results: a horse with its place, or an extra text row (index -1).
class Navigator;

class ResultListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by RaceResults")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString resultInfo READ resultInfo CONSTANT)
    Q_PROPERTY(bool portraitShown READ portraitShown CONSTANT)
    Q_PROPERTY(double portraitScale READ portraitScale CONSTANT)
    Q_PROPERTY(bool alt READ alt CONSTANT)
    Q_PROPERTY(double runnerId READ runnerIdNumber CONSTANT)
    Q_PROPERTY(int barrier READ barrier CONSTANT)
    Q_PROPERTY(bool own READ own CONSTANT)
public:
    ResultListItem(int index, RunnerPtr runner, QString text, bool alt, int barrier, QObject *parent = nullptr);

    Q_INVOKABLE void Click();

    int index() const { return m_index; }
    QString resultInfo() const { return m_text; }
    bool portraitShown() const { return bool(m_runner); }
    // The standing picture shrinks with the place.
    double portraitScale() const;
    bool alt() const { return m_alt; }
    double runnerIdNumber() const { return m_runner ? double(m_runner->id) : 0; }
    int barrier() const { return m_barrier; }
    // The horse is one of the player's.
    bool own() const { return m_own; }
    void setOwn(bool own) { m_own = own; }
    const RunnerPtr &runner() const { return m_runner; }

private:
    int m_index;
    RunnerPtr m_runner;
    QString m_text;
    bool m_alt;
    int m_barrier;
    bool m_own = false;
};

// The outcome of a run race: finishing order with owners and prizes, odds and exotic dividends,
// the winning and losing bets. Opens by itself at the end of a race (mode 1, closing itself after
// 20 seconds) or on request (mode 0).
class RaceResults : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(RaceResults)
    Q_PROPERTY(QString raceTitle READ raceTitle NOTIFY contentChanged)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(QString betsInfo READ betsInfo NOTIFY contentChanged)
    Q_PROPERTY(int leftTab READ leftTab NOTIFY contentChanged)
    Q_PROPERTY(int rightTab READ rightTab NOTIFY contentChanged)
    Q_PROPERTY(bool replayShown READ replayShown NOTIFY contentChanged)
    Q_PROPERTY(bool actionShown READ actionShown NOTIFY contentChanged)
    Q_PROPERTY(bool ribbonShown READ ribbonShown NOTIFY celebrationChanged)
    Q_PROPERTY(double ribbonScale READ ribbonScale NOTIFY celebrationChanged)
    Q_PROPERTY(double ribbonOpacity READ ribbonOpacity NOTIFY celebrationChanged)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY celebrationChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY celebrationChanged)
    Q_PROPERTY(double bannerScale READ bannerScale NOTIFY celebrationChanged)
    Q_PROPERTY(double bannerOpacity READ bannerOpacity NOTIFY celebrationChanged)
public:
    static constexpr const char *autoCloseKey = "AutoClose";
    static constexpr float autoCloseSeconds = 20;
    static constexpr int holidaySpecial = 19;

    // Registers with the navigator (the "event:ViewResults <id>" link) and listens to the race view.
    static void Register(Navigator *nav);

    RacePtr currentRace;
    int mode = 0;
    std::vector<RunnerPtr> finishOrder;

    Q_INVOKABLE void Init(const RacePtr &race, int mode);
    Q_INVOKABLE void GetRaceResultFromID(qint64 raceID);
    Q_INVOKABLE void ClickLeftTab(int tab);  // 0 final standings, 1 betting odds
    Q_INVOKABLE void ClickRightTab(int tab); // 0 winners, 1 losers
    void ChangeLeftTabs();
    void ChangeRightTabs();
    void ShowFinalStandings();
    void ShowBettingOdds();
    void ShowWinners();
    void ShowLosers();
    Q_INVOKABLE void Replay();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void ClickAction();
    // The entry button: the shown race takes entries and a horse panel is open.
    bool actionShown() const;
    void AutoClose();

    static QString Placing(int pos);
    static QString FilterBetWins(const QString &s);
    // 2 epic, 1 great, 0 nothing, from the player's lines in the two texts.
    static int CheckBetWin(const QString &winnerText, const QString &loserText, int64_t playerId);
    int CheckBetWin() const;
    // "$1,500", "$2K" ... as a whole number; 0 when it does not parse.
    static int64_t ParseAmount(const QString &s);

    QString raceTitle() const { return m_title; }
    QList<QObject *> rows() const { return m_rows; }
    RowListModel *rowModel() { return &m_rowModel; }
    QString betsInfo() const { return m_betsInfo; }
    int leftTab() const { return m_leftTab; }
    int rightTab() const { return m_rightTab; }
    bool replayShown() const { return m_replayShown; }
    bool ribbonShown() const { return m_ribbonShown; }
    double ribbonScale() const { return m_ribbonScale; }
    double ribbonOpacity() const { return m_ribbonOpacity; }
    bool bannerShown() const { return m_bannerShown; }
    QString bannerText() const { return m_bannerText; }
    double bannerScale() const { return m_bannerScale; }
    double bannerOpacity() const { return m_bannerOpacity; }

    void ResetForTests();

signals:
    void contentChanged();
    void rowsChanged();
    void celebrationChanged();

private:
    RaceResults();
    void FetchResult(const RacePtr &race, std::function<void()> then);
    void Populate();
    void ClearList();
    void AddRow(int index, const RunnerPtr &runner, const QString &text, bool alt);
    float TimeOf(const RunnerPtr &r) const;
    RunnerRaceDataPtr DataOf(const RunnerPtr &r) const;
    void StartRibbon();
    void StartBanner(int level);
    static void Sound(const char *name);

    QString m_title;
    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    QString m_betsInfo;
    int m_leftTab = 0, m_rightTab = 0;
    bool m_replayShown = false;
    bool m_ribbonShown = false, m_bannerShown = false;
    double m_ribbonScale = 0, m_ribbonOpacity = 1, m_bannerScale = 0, m_bannerOpacity = 1;
    QString m_bannerText;
};

} // namespace qm
