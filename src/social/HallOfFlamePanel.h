#pragma once

#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "model/ScoreData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// One ranking row: rank, name and score; a tap opens what the ranking is about.
class ScoreListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by HallOfFlamePanel")
    Q_PROPERTY(QString rankTxt READ rankTxt CONSTANT)
    Q_PROPERTY(QString nameTxt READ nameTxt CONSTANT)
    Q_PROPERTY(QString scoreTxt READ scoreTxt CONSTANT)
public:
    ScoreListItem(const ScoreData &s, QObject *parent) : QObject(parent), score(s) {}
    ScoreData score;
    Q_INVOKABLE void Click();
    QString rankTxt() const { return QString::number(score.rank); }
    QString nameTxt() const { return score.name; }
    QString scoreTxt() const { return score.score; }
};

// The Vuru zu Ridav: eleven rankings from three scripts, each script fetched once per opening.
class HallOfFlamePanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(HallOfFlamePanel)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(QString currentSelection READ currentSelection NOTIFY contentChanged)
    Q_PROPERTY(bool resultsShown READ resultsShown NOTIFY contentChanged)
    Q_PROPERTY(QStringList rankingNames READ rankingNames CONSTANT)
    Q_PROPERTY(QStringList rankingLabels READ rankingLabels CONSTANT)
    Q_PROPERTY(QString scoreHeading READ scoreHeading NOTIFY contentChanged)
public:
    enum Source { Stats, HofScores, ExtStats };
    enum Target { Profile, Horse, Team };
    static void Register(Navigator *nav);

    using List = std::vector<ScoreData>;
    List currentList;
    List topPlayers, topFriends, topCurrent, topAllTime;
    List topScores, topROC, topHCScores;
    List topCurrentEvo, topAllTimeEvo, topEvoPlayer, topCurrentTeam;
    bool statsLoaded = false, hofScoresLoaded = false, extStatsLoaded = false;

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    // The toggle that is on now (its name); "" when none.
    Q_INVOKABLE void ClickTypeToggle(const QString &activeToggle);
    void ClickItem(const ScoreData &s);
    void GotStats(const Json &j);
    void GotHofScores(const Json &j);
    void GotExtStats(const Json &j);
    void Populate();

    // A "get-stats.php" text: the pieces between "<br>" that are links of the verb, ranked 1, 2 …
    static List ParseStatsText(const QString &text, const QString &verb);
    // A numbered list from 1: rank, score, name and id keys.
    static List ReadNumbered(const Json &j, const char *rank, const char *score, const char *name, const char *id);
    // Where a row of a ranking leads; false for a name that is no ranking.
    static bool TargetOf(const QString &ranking, Target *target);

    RowListModel *rowModel() { return &m_rowModel; }
    const QList<QObject *> &rows() const { return m_rows; }
    QString currentSelection() const { return m_selection; }
    bool resultsShown() const { return m_results; }
    QStringList rankingNames() const;
    QStringList rankingLabels() const;
    QString scoreHeading() const;

    void ResetForTests();

signals:
    void contentChanged();

private:
    HallOfFlamePanel() { hide(); }
    struct Ranking
    {
        const char *name;
        const char *label;
        const char *scoreHeading;
        Source source;
        Target target;
        List HallOfFlamePanel::*list;
    };
    static const std::vector<Ranking> &Rankings();
    static const Ranking *Find(const QString &name);
    void Request(Source s);

    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    QString m_selection;
    bool m_results = false;
};

} // namespace qm
