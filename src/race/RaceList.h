#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "model/RaceData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

// The races of the player's country, from those taking entries to those run. Selecting one
// shows its description and one action by its state: enter or scratch, bet, or view results.
class Navigator;

class RaceList : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(RaceList)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(QString raceInfo READ raceInfo NOTIFY selectionChanged)
    Q_PROPERTY(QString actionText READ actionText NOTIFY selectionChanged)
    Q_PROPERTY(bool actionShown READ actionShown NOTIFY selectionChanged)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY selectionChanged)
    Q_PROPERTY(int scrollToRow READ scrollToRow NOTIFY rowsChanged)
    Q_PROPERTY(int mode READ mode NOTIFY rowsChanged)
public:
    static inline const QString rocWarning = QStringLiteral(
        "Please make sure you have read the rules of the Race of Champions before entering the race, if your "
        "horse wins your account will lose all cash and horses!");

    // Registers the race list, the betting panel and the horse picker with the navigator.
    static void Register(Navigator *nav);

    std::vector<RacePtr> raceList;
    RacePtr currentRace;

    Q_INVOKABLE void Init(int mode);
    void GetRacesReturn(const Json &j);
    Q_INVOKABLE void ClickItem(int index);
    Q_INVOKABLE void ClickAction();
    Q_INVOKABLE void RefreshRaceList();
    // Sends an entry; the answer goes to EnterRaceReturn, which knows race and horse for a
    // Race of Champions confirmation.
    void SendEntry(const RacePtr &race, int64_t horseId, bool confirmed);
    void EnterRaceReturn(const Json &j, const RacePtr &race, int64_t horseId);
    void ScratchHorseReturn(const Json &j);
    Q_INVOKABLE void Close();

    QList<QObject *> rows() const { return m_rows; }
    RowListModel *rowModel() { return &m_rowModel; }
    QString raceInfo() const { return m_raceInfo; }
    QString actionText() const { return m_actionText; }
    bool actionShown() const { return m_actionShown; }
    bool actionEnabled() const { return m_actionEnabled; }
    int scrollToRow() const { return m_scrollToRow; }
    int mode() const { return m_mode; }
    // The horse the list was opened for, while the horse panel still shows it.
    RunnerPtr horseForEntry() const;

    void ResetForTests();

signals:
    void rowsChanged();
    void selectionChanged();
    // A horse was entered or scratched: the stables show it.
    void entriesChanged();

private:
    void ShowCurrentAgain();
    RaceList();
    void ClearRows();
    void setAction(const QString &text, bool shown, bool enabled = true);
    // Marks the rows the horse the list was opened for cannot enter, with the reason.
    void MarkEntryBlocks();

    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    QString m_raceInfo;
    QString m_actionText;
    bool m_actionShown = false;
    bool m_actionEnabled = true;
    int m_scrollToRow = -1;
    int m_mode = 0;
    RunnerPtr m_forHorse;
};

} // namespace qm
