/*
 * Fetches the player's races, splits them into upcoming and finished rows and keeps the countdowns
 * of the upcoming ones moving. Init shows and empties the panel, sends the request and starts the
 * one-second timer; the answer reaches GotMyRaces, which rebuilds both lists. The timer refreshes
 * the countdown texts and also asks the server again while a listed race is under way. Replay and
 * ShowResults start from a row of the finished list, found by its index.
 */
#include "race/MyRacesPanel.h"

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "race/RaceNotice.h"
#include "race/Races.h"
#include "ui/common/Navigator.h"
#include "protocol/RaceScripts.h"

namespace qm {

void MyRacesPanel::Register(Navigator *nav)
{
    MyRacesPanel *p = instance();
    nav->registerPanel(QStringLiteral("MyRaces"), p, [p](const NavArgs &) { p->Init(); });
}

MyRacesPanel::MyRacesPanel()
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &MyRacesPanel::UpdateCountdowns);
    hide();
}

void MyRacesPanel::Init()
{
    show();
    MoveToTop();
    ClearRows();
    Fetch();
    m_tick.start();
}

void MyRacesPanel::Fetch()
{
    setState(true, QString());
    m_lastFetchMs = Clock::nowMs();
    // Only the newest request may fill the panel: another Fetch or a Close raises the serial, so
    // an older answer no longer matches and is dropped.
    const int serial = ++m_fetchSerial;
    GameManager::instance()->RequestAPI(
        QString(proto::race::GetMyRaces),
        [this, serial](const Json &j) {
            if (serial == m_fetchSerial)
                GotMyRaces(j);
        },
        [this, serial] {
            if (serial == m_fetchSerial && isVisible() && m_upcoming.isEmpty() && m_finished.isEmpty())
                setState(false, failedText);
        });
}

void MyRacesPanel::ClearRows()
{
    // The rows are deleted last, after both lists and both models have been cleared, so that no
    // view is left with a pointer to a freed row.
    const QList<QObject *> old = m_upcoming + m_finished;
    m_upcoming.clear();
    m_finished.clear();
    m_upcomingModel.Clear();
    m_finishedModel.Clear();
    qDeleteAll(old);
}

void MyRacesPanel::setState(bool loading, const QString &empty)
{
    if (loading == m_loading && empty == m_emptyText)
        return;
    m_loading = loading;
    m_emptyText = empty;
    emit stateChanged();
}

void MyRacesPanel::GotMyRaces(const Json &j)
{
    const std::vector<MyRaceEntry> entries = MyRaceEntry::ReadAll(j);
    RaceNotice::instance()->SetRaces(entries);
    GameManager *gm = GameManager::instance();
    const int64_t country = gm->player ? gm->player->countryID : 0;
    // The race the track is playing now keeps its result until the track has shown it.
    const Races *view = Races::current;
    const bool playing = view && view->isVisible() && view->race
        && (view->phase == Races::Phase::CountingDown || view->phase == Races::Phase::Racing
            || view->phase == Races::Phase::PhotoPause);
    ClearRows();
    for (const MyRaceEntry &e : entries) {
        const bool onTrack = playing && e.race == view->race;
        // A race with status 4 that is still on the track goes to the upcoming list with
        // resultShown false, which makes MyRaceRow::finished() false as well. Each row's index
        // counts within its own list, as finishedRow expects.
        if (e.finished() && !onTrack)
            m_finished.append(new MyRaceRow(int(m_finished.size()), e, country, true, this));
        else
            m_upcoming.append(new MyRaceRow(int(m_upcoming.size()), e, country, !onTrack, this));
    }
    m_upcomingModel.SetRows(m_upcoming);
    m_finishedModel.SetRows(m_finished);
    setState(false, entries.empty() ? noEntriesText : QString());
}

void MyRacesPanel::UpdateCountdowns()
{
    // The timer stops itself here when the panel was hidden by some way other than Close.
    if (!isVisible()) {
        m_tick.stop();
        return;
    }
    const int64_t now = Clock::nowMs();
    bool running = false;
    for (QObject *o : std::as_const(m_upcoming))
        if (auto *row = qobject_cast<MyRaceRow *>(o)) {
            row->UpdateWhen(now);
            // SecondsLeft rounds up, so 0.2 s before the start still counts as 1 and the race is
            // taken as running only once its start time is reached.
            running = running || row->SecondsLeft(now) <= 0;
        }
    // A race under way moves to the results once the server has run it.
    if (running && !m_loading && now - m_lastFetchMs >= runningRefreshMs)
        Fetch();
}

MyRaceRow *MyRacesPanel::finishedRow(int index) const
{
    return index >= 0 && index < m_finished.size() ? qobject_cast<MyRaceRow *>(m_finished.at(index))
                                                   : nullptr;
}

void MyRacesPanel::Replay(int index)
{
    const MyRaceRow *row = finishedRow(index);
    if (!row || !row->entry().race)
        return;
    // Copied out of the row, because a refresh can delete the row before the answer arrives.
    const RacePtr race = row->entry().race;
    // The replay needs the whole card with the runners' times.
    GameManager::instance()->RequestAPI(
        proto::race::GetRace + QStringLiteral("?r=%1").arg(race->raceID),
        [race](const Json &j) {
            // The returned list is not used: the call is made for what it writes into the race
            // objects, and the captured race is read right after it.
            RaceData::CreateList(QStringLiteral("r"), j);
            if (race->status != 4 || race->horses.empty())
                return;
            RaceNotice::CloseCoveringPanels();
            Races *view = Races::instance();
            if (!view->isVisible())
                view->Init(); // the live cycle goes on behind the replay
            view->ReplayRace(race);
        },
        {}, true);
}

void MyRacesPanel::ShowResults(int index)
{
    const MyRaceRow *row = finishedRow(index);
    if (!row || !row->entry().race)
        return;
    Navigator::instance()->open(QStringLiteral("RaceResults"), NavArgs::Id(row->entry().race->raceID));
}

void MyRacesPanel::OpenRaceList()
{
    Close();
    Navigator::instance()->open(QStringLiteral("RaceList"), NavArgs::Mode(0));
}

void MyRacesPanel::Close()
{
    m_tick.stop();
    ++m_fetchSerial; // an answer still on its way is not wanted any more
    hide();
}

void MyRacesPanel::ResetForTests()
{
    // Close comes first: it outdates a pending request, whose answer could otherwise refill the
    // rows cleared below.
    Close();
    ClearRows();
    setState(false, QString());
    m_lastFetchMs = 0;
}

} // namespace qm
