#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "race/MyRaceRow.h"
#include "ui/Panel.h"

namespace qm {

// "Your horse Copper Kettle runs in 30 s": shown over whatever the player has open, once per
// race, shortly before a race with one of the player's horses starts. In the player's own
// country its button brings the race view up for the live race; elsewhere it names the country
// and opens the my-races list, since a country's live races are only shown there. Not shown
// while the race view already shows that race live and uncovered.
class RaceNotice : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(RaceNotice)
    Q_PROPERTY(QString text READ text NOTIFY noticeChanged)
    Q_PROPERTY(QString actionText READ actionText NOTIFY noticeChanged)
public:
    static constexpr int noticeSeconds = 30;
    // While the player has races to come, the list is asked again this often (entries made on
    // another device, races called off).
    static constexpr int refreshMs = 120000;

    // Signed in to the main scene: learns the player's races and watches the clock; Stop forgets.
    void Start();
    void Stop();
    bool started() const { return m_started; }
    // Asks the server for the player's races (only once started).
    Q_INVOKABLE void Refresh();
    void GotMyRaces(const Json &j);
    void SetRaces(const std::vector<MyRaceEntry> &entries);
    // Shows, counts down or hides the notice by the clock; the wake timer calls it.
    Q_INVOKABLE void CheckDue();
    // The button: watch the race, or the list for a race abroad.
    Q_INVOKABLE void Act();
    Q_INVOKABLE void Dismiss();

    QString text() const { return m_text; }
    QString actionText() const { return m_actionText; }
    int64_t raceId() const { return m_raceId; }
    bool watchable() const { return m_here; }

    // True while the race view shows this race live with nothing over it.
    static bool ShowsLive(int64_t raceId);
    // True while a replay on the uncovered race view offers this race ("watch live") itself.
    static bool OfferedByReplay(int64_t raceId);
    static bool RaceViewUncovered();
    // Closes every panel over the race view.
    static void CloseCoveringPanels();
    // "Your horse Copper Kettle runs in 30 s" (the name left out when there is none or it is long).
    static QString RunsInText(const QString &horses, int horseCount, int seconds);

    void ResetForTests();

signals:
    void noticeChanged();

private:
    RaceNotice();
    struct Upcoming
    {
        RacePtr race;
        int64_t countryId = 0;
        QString countryName;
        QString horses;
        int horseCount = 0;
    };
    const Upcoming *find(int64_t raceId) const;
    void showFor(const Upcoming &u, int secondsLeft);
    void clearNotice();
    void scheduleWake(int64_t nowMs);

    bool m_started = false;
    std::vector<Upcoming> m_races;
    std::set<int64_t> m_noticed;
    int64_t m_raceId = 0;
    bool m_here = false;
    QString m_text, m_actionText;
    QTimer m_wake, m_refresh;
};

} // namespace qm
