#pragma once

#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "race/MyRaceRow.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// Every race the player's horses are entered in, in every country: the ones to come with a live
// countdown to the start, then the recent results, each with a replay and its results panel.
class MyRacesPanel : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(MyRacesPanel)
    Q_PROPERTY(qm::RowListModel *upcoming READ upcomingModel CONSTANT)
    Q_PROPERTY(qm::RowListModel *finished READ finishedModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
public:
    static inline const QString noEntriesText = QStringLiteral("None of your horses is entered in a race.");
    static inline const QString failedText
        = QStringLiteral("Your races could not be loaded. Please try again.");
    // While a race of the list is under way, the list asks again this often for its result.
    static constexpr int runningRefreshMs = 30000;

    static void Register(Navigator *nav);

    Q_INVOKABLE void Init();
    void GotMyRaces(const Json &j);
    // The countdowns, once a second while the panel shows.
    Q_INVOKABLE void UpdateCountdowns();
    // A run race plays again on the track, as from its results.
    Q_INVOKABLE void Replay(int finishedIndex);
    Q_INVOKABLE void ShowResults(int finishedIndex);
    Q_INVOKABLE void OpenRaceList();
    Q_INVOKABLE void Close();

    RowListModel *upcomingModel() { return &m_upcomingModel; }
    RowListModel *finishedModel() { return &m_finishedModel; }
    const QList<QObject *> &upcomingRows() const { return m_upcoming; }
    const QList<QObject *> &finishedRows() const { return m_finished; }
    bool loading() const { return m_loading; }
    // What the list says instead of rows; empty while it has rows or is loading.
    QString emptyText() const { return m_emptyText; }

    void ResetForTests();

signals:
    void stateChanged();

private:
    MyRacesPanel();
    void Fetch();
    void ClearRows();
    void setState(bool loading, const QString &empty);
    MyRaceRow *finishedRow(int index) const;

    QList<QObject *> m_upcoming, m_finished;
    RowListModel m_upcomingModel, m_finishedModel;
    bool m_loading = false;
    QString m_emptyText;
    QTimer m_tick;
    qint64 m_lastFetchMs = 0;
    int m_fetchSerial = 0;
};

} // namespace qm
