#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"
#include "platform/Json.h"
#include "stable/HorseRows.h"
#include "ui/Panel.h"

namespace qm {

// The shared one-horse picker. A caller sends its own request with one of the reply handlers
// below, then may override the title and set `callback`; without a callback the mode decides
// what a choice does. Frozen horses also get a search form.
class HorseList : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(HorseList)
    Q_PROPERTY(QString title READ title NOTIFY headingChanged)
    Q_PROPERTY(QString subTitleText READ subTitleText NOTIFY headingChanged)
    Q_PROPERTY(bool subTitleShown READ subTitleShown NOTIFY headingChanged)
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    Q_PROPERTY(int mode READ modeNumber NOTIFY headingChanged)
    Q_PROPERTY(bool searchPanelShown READ searchPanelShown NOTIFY panelsChanged)
    Q_PROPERTY(bool resultPanelShown READ resultPanelShown NOTIFY panelsChanged)
    Q_PROPERTY(double resultOffset READ resultOffset NOTIFY panelsChanged)
    Q_PROPERTY(int group MEMBER group NOTIFY searchChanged)
    Q_PROPERTY(int gender MEMBER gender NOTIFY searchChanged)
    Q_PROPERTY(int steroids MEMBER steroids NOTIFY searchChanged)
    Q_PROPERTY(QString ageMin MEMBER ageMin NOTIFY searchChanged)
    Q_PROPERTY(QString ageMax MEMBER ageMax NOTIFY searchChanged)
    Q_PROPERTY(QString pedMin MEMBER pedMin NOTIFY searchChanged)
    Q_PROPERTY(QString pedMax MEMBER pedMax NOTIFY searchChanged)
public:
    enum class Modes { RACEABLE_HORSES = 0, BREEDABLE_MARES = 1, FROZEN_HORSES = 2 };
    Q_ENUM(Modes)

    // The result panel moves this far right while the search form shows.
    static constexpr double searchOffset = 180;

    Modes mode = Modes::RACEABLE_HORSES;
    std::vector<RunnerPtr> runnerList;
    std::function<void(const RunnerPtr &)> callback;
    QString titleText;
    QString subTitleText_;
    bool subTitle = false;
    int group = 0, gender = 0, steroids = 0;
    QString ageMin, ageMax, pedMin, pedMax;

    // Fetches the player's raceable horses for a race entry: the picked horse goes to onPick,
    // the race's short description is the subtitle.
    void OpenRaceable(const QString &raceText, std::function<void(const RunnerPtr &)> onPick,
                      const QString &title = {});
    void GotRaceableHorses(const Json &j);
    // Fetches the player's breedable mares; the picked mare goes to onPick (the stud farm's).
    void OpenBreedable(std::function<void(const RunnerPtr &)> onPick);
    // Fetches one of the player's horse lists (raceable horses or breedable mares, by script) for
    // a caller's own purpose: the heading is title and the picked horse goes to onPick. A script
    // that answers with no such list is refused.
    bool OpenList(Modes listMode, const QString &script, const QString &title,
                  std::function<void(const RunnerPtr &)> onPick);
    // The frozen-horse search form; the picked horse goes to onPick.
    void OpenFrozen(const QString &title, std::function<void(const RunnerPtr &)> onPick);
    void GotBreedableMares(const Json &j);
    void GotFrozenHorses(const Json &j);
    Q_INVOKABLE void ShowSearchPanel();
    Q_INVOKABLE void ClickSearch();
    void Populate();
    // The recycling list asks for row i; rows are kept and refilled.
    Q_INVOKABLE qm::HorseSelectorItem *row(int i);
    void PopulateListItem(HorseSelectorItem *row, int i);
    Q_INVOKABLE void ClickItem(int index);
    Q_INVOKABLE void ClearList();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void Init() {}
    void setTitle(const QString &t);

    QString title() const { return titleText; }
    QString subTitleText() const { return subTitleText_; }
    bool subTitleShown() const { return subTitle; }
    int count() const { return m_count; }
    int modeNumber() const { return int(mode); }
    bool searchPanelShown() const { return m_search; }
    bool resultPanelShown() const { return m_result; }
    double resultOffset() const { return m_resultOffset; }

    void ResetForTests();

signals:
    void headingChanged();
    void listChanged();
    void panelsChanged();
    void searchChanged();

private:
    QString m_entryText;
    QString m_titleOverride; // a caller's own title for the raceable list
    std::function<void(const RunnerPtr &)> m_onEntry;
    HorseList() = default;
    void ReadList(const Json &j);
    void ShowResultPanel();

    std::map<int, HorseSelectorItem *> m_rowViews;
    int m_count = 0;
    bool m_search = false, m_result = true;
    double m_resultOffset = 0;
};

} // namespace qm
