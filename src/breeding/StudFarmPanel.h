#pragma once

#include <cstdint>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/CashDisplay.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// One stallion of a search: its standing picture, name and fee. A tap looks at it.
class StudFarmListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by StudFarmPanel")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(double runnerId READ runnerIdNumber CONSTANT)
    Q_PROPERTY(bool hasPortrait READ hasPortrait CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString cost READ cost NOTIFY changed)
    Q_PROPERTY(QString info READ info NOTIFY changed)
    Q_PROPERTY(bool dna READ dna NOTIFY changed)
public:
    // fee: what breeding with him costs this player (the record's own cost may be a sale price).
    StudFarmListItem(int index, RunnerPtr runner, int64_t fee, QObject *parent = nullptr);

    void Init();
    Q_INVOKABLE void Click();

    int index() const { return m_index; }
    const RunnerPtr &runner() const { return m_runner; }
    double runnerIdNumber() const { return m_runner ? double(m_runner->id) : 0; }
    bool hasPortrait() const { return bool(m_runner); }
    QString name() const { return m_name; }
    QString cost() const { return m_cost; }
    QString info() const { return m_info; }
    bool dna() const { return m_dna; }

signals:
    void changed();

private:
    int m_index;
    RunnerPtr m_runner;
    int64_t m_fee;
    QString m_name, m_cost, m_info;
    bool m_dna = false;
};

// The stud farm: search the stallions out at stud, look at one, breed a mare with it. Opened
// from the map (the mare is picked after the stallion) or from a mare's "Breed" button.
class StudFarmPanel : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(StudFarmPanel)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(qm::CashDisplay *cashDisplay READ cashDisplay CONSTANT)
    Q_PROPERTY(QStringList horseTypes READ horseTypes CONSTANT)
    Q_PROPERTY(QStringList groups READ groups CONSTANT)
    Q_PROPERTY(QStringList sorts READ sorts CONSTANT)
    Q_PROPERTY(int ddHorseType MEMBER ddHorseType NOTIFY searchChanged)
    Q_PROPERTY(int ddGroup MEMBER ddGroup NOTIFY searchChanged)
    Q_PROPERTY(int ddSort MEMBER ddSort NOTIFY searchChanged)
    Q_PROPERTY(bool toggleEvo READ evo WRITE setEvo NOTIFY searchChanged)
    Q_PROPERTY(bool toggleDNA MEMBER toggleDNA NOTIFY searchChanged)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY stateChanged)
    Q_PROPERTY(bool resultsShown READ resultsShown NOTIFY stateChanged)
    Q_PROPERTY(bool runnerDisplayShown READ runnerDisplayShown NOTIFY stateChanged)
    Q_PROPERTY(QString damText READ damText NOTIFY stateChanged)
    Q_PROPERTY(QString resultsTitle READ resultsTitle NOTIFY stateChanged)
    Q_PROPERTY(double runnerId READ runnerIdNumber NOTIFY runnerChanged)
    Q_PROPERTY(int portraitSerial READ portraitSerial NOTIFY runnerChanged)
    Q_PROPERTY(bool dnaIconShown READ dnaIconShown NOTIFY runnerChanged)
    Q_PROPERTY(QString horseName READ horseName NOTIFY runnerChanged)
    Q_PROPERTY(QString ownerName READ ownerName NOTIFY runnerChanged)
    Q_PROPERTY(QString pedRatingText READ pedRatingText NOTIFY runnerChanged)
    Q_PROPERTY(QString horseInfo READ horseInfo NOTIFY runnerChanged)
    Q_PROPERTY(QString studCost READ studCost NOTIFY runnerChanged)
    Q_PROPERTY(QString acceptText READ acceptText NOTIFY stateChanged)
    Q_PROPERTY(double damId READ damIdNumber NOTIFY stateChanged)
    Q_PROPERTY(QString damName READ damName NOTIFY stateChanged)
    Q_PROPERTY(QString damInfo READ damInfo NOTIFY stateChanged)
public:
    // Search form state, named as the game's own.
    int ddHorseType = 0, ddGroup = 0, ddSort = 0;
    bool toggleEvo = false, toggleDNA = false;
    std::vector<RunnerPtr> listItemData;
    RunnerPtr runner;
    RunnerPtr damRunner;

    static void Register(Navigator *nav);

    Q_INVOKABLE void Init() { Init(nullptr); }
    void Init(const RunnerPtr &dam);
    Q_INVOKABLE void ClickSearch();
    Q_INVOKABLE void SearchAgain();
    Q_INVOKABLE void ChangeEvoToggle();
    int GetHorseTypeValue() const;
    void GotHorses(const Json &j);
    void Populate();
    Q_INVOKABLE void ClickItem(int index);
    Q_INVOKABLE void ClickMoreInfo();
    Q_INVOKABLE void ClickAccept();
    void SelectedMare(const RunnerPtr &dam);
    void AcceptBreeding();
    Q_INVOKABLE void Close();
    QString ReturnPersonalBlurb() const;

    // The pieces the rules are made of, for the rows and the tests.
    static int HorseTypeValue(int index);
    static QString PersonalBlurb(qint64 id);
    // What the player's own stallion costs them: 15 % of the Zelcoin base above rating 30, else nothing.
    static int64_t OwnStudCost(const RunnerData &r);
    // The fee of a stallion listed here: his asking fee, or the own-stallion rule.
    static int64_t StudFee(const RunnerData &r);
    // The stud cost text of the stallion view.
    static QString StudCostText(const RunnerData &r);

    RowListModel *rowModel() { return &m_rowModel; }
    CashDisplay *cashDisplay() { return &m_cash; }
    StudFarmListItem *rowAt(int i) const;
    int rowCount() const { return int(m_rows.size()); }
    QStringList horseTypes() const;
    QStringList groups() const;
    QStringList sorts() const;
    bool evo() const { return toggleEvo; }
    void setEvo(bool on);
    bool searchShown() const { return m_searchShown; }
    bool resultsShown() const { return m_resultsShown; }
    bool runnerDisplayShown() const { return m_runnerShown; }
    QString damText() const;
    QString resultsTitle() const;
    double runnerIdNumber() const { return runner ? double(runner->id) : 0; }
    int portraitSerial() const { return m_portraitSerial; }
    bool dnaIconShown() const { return m_dnaIcon; }
    QString horseName() const { return m_horseName; }
    QString ownerName() const { return m_ownerName; }
    QString pedRatingText() const { return m_pedRating; }
    QString horseInfo() const { return m_horseInfo; }
    QString studCost() const { return m_studCost; }
    QString acceptText() const;
    double damIdNumber() const { return damRunner ? double(damRunner->id) : 0; }
    QString damName() const { return damRunner ? damRunner->name : QString(); }
    QString damInfo() const { return damRunner ? damRunner->GetInfo() : QString(); }

    void ResetForTests();

signals:
    void searchChanged();
    void stateChanged();
    void runnerChanged();

private:
    StudFarmPanel();
    void setState(bool search, bool results, bool runnerShown);
    void clearRows();
    void confirmBreeding();
    void redrawRunner(qint64 id);

    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    CashDisplay m_cash;
    // Opened for a mare from her panel (closing goes back to it), not given one by the picker.
    bool m_forMare = false;
    bool m_searchShown = true, m_resultsShown = false, m_runnerShown = false;
    int m_portraitSerial = 0;
    bool m_dnaIcon = false;
    QString m_horseName, m_ownerName, m_pedRating, m_horseInfo, m_studCost;
};

} // namespace qm
