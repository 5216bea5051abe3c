/*
 * Keeps the player's coming races and puts up a countdown notice shortly before one starts. Start
 * asks the server, SetRaces rebuilds the list from the answer, and CheckDue decides what shows and
 * then sets the wake timer for its own next run. A slower timer asks the server again while races
 * remain. m_raceId is the race being shown, 0 for none, and m_noticed holds the races already
 * dealt with until Stop clears it.
 */
#include "race/RaceNotice.h"

#include <algorithm>

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "race/Races.h"
#include "ui/common/Navigator.h"
#include "ui/widgets/WebLayoutResizer.h"
#include "protocol/RaceScripts.h"

namespace qm {

namespace {

// Rounds up before the start and towards zero after it: 29001 ms gives 30, 1 ms gives 1 and -1500
// ms gives -1. The result therefore stays positive until the very moment of the start.
int secondsLeft(const RacePtr &r, int64_t nowMs)
{
    const int64_t ms = r->startAtMs - nowMs;
    return ms >= 0 ? int((ms + 999) / 1000) : -int((-ms) / 1000);
}

// Whether the panel of that name lies over the race view when open: a tall window keeps the
// chat under the race band, beside it rather than over it.
bool covers(const QString &name)
{
    if (name == QLatin1String("Races"))
        return false;
    return !(name == QLatin1String("ChatPanel") && WebLayoutResizer::isTall);
}

} // namespace

RaceNotice::RaceNotice()
{
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &RaceNotice::CheckDue);
    m_refresh.setInterval(refreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &RaceNotice::Refresh);
    hide();
}

void RaceNotice::Start()
{
    m_started = true;
    Refresh();
}

void RaceNotice::Stop()
{
    m_started = false;
    m_wake.stop();
    m_refresh.stop();
    m_races.clear();
    m_noticed.clear();
    clearNotice();
}

void RaceNotice::Refresh()
{
    if (!m_started)
        return;
    GameManager::instance()->RequestAPI(QString(proto::race::GetMyRaces), [this](const Json &j) {
        // The answer may come after Stop, and would then refill the list that Stop emptied.
        if (m_started)
            GotMyRaces(j);
    });
}

void RaceNotice::GotMyRaces(const Json &j)
{
    SetRaces(MyRaceEntry::ReadAll(j));
}

void RaceNotice::SetRaces(const std::vector<MyRaceEntry> &entries)
{
    // m_noticed is left alone, so a refresh that brings the same race back does not announce it
    // twice.
    m_races.clear();
    for (const MyRaceEntry &e : entries) {
        if (!e.race || e.finished() || e.race->startAtMs <= 0)
            continue;
        Upcoming u;
        u.race = e.race;
        u.countryId = e.countryId;
        u.countryName = e.countryName;
        u.horses = e.HorseNames();
        u.horseCount = int(e.horses.size());
        m_races.push_back(std::move(u));
    }
    if (m_started && !m_races.empty()) {
        // Starting a running timer would begin its interval anew, so an active one is left to run
        // on.
        if (!m_refresh.isActive())
            m_refresh.start();
    } else {
        m_refresh.stop();
    }
    // Run at once, so that a notice whose race has left the list goes away and the wake timer fits
    // the new list.
    CheckDue();
}

// The pointer leads into m_races and holds only until SetRaces or Stop changes that list.
const RaceNotice::Upcoming *RaceNotice::find(int64_t raceId) const
{
    for (const Upcoming &u : m_races)
        if (u.race && u.race->raceID == raceId)
            return &u;
    return nullptr;
}

QString RaceNotice::RunsInText(const QString &horses, int horseCount, int seconds)
{
    // A no-break space: a narrow card must not wrap the "s" away from its number.
    if (horseCount > 1)
        return QStringLiteral("Your horses run in %1\u00a0s").arg(seconds);
    if (!horses.isEmpty() && horses.size() <= 24)
        return QStringLiteral("Your horse %1 runs in %2\u00a0s").arg(horses).arg(seconds);
    return QStringLiteral("Your horse runs in %1\u00a0s").arg(seconds);
}

void RaceNotice::showFor(const Upcoming &u, int left)
{
    GameManager *gm = GameManager::instance();
    const int64_t country = gm->player ? gm->player->countryID : 0;
    m_raceId = u.race->raceID;
    // A country id of 0 counts as abroad, even when there is no player and both ids are 0.
    m_here = u.countryId != 0 && u.countryId == country;
    QString text = RunsInText(u.horses, u.horseCount, left);
    if (!m_here)
        text += QStringLiteral(" in ")
            + (u.countryName.isEmpty() ? QStringLiteral("another country") : u.countryName);
    const QString action = m_here ? QStringLiteral("Watch") : QStringLiteral("My Races");
    if (text != m_text || action != m_actionText) {
        m_text = text;
        m_actionText = action;
        emit noticeChanged();
    }
    if (!isVisible()) {
        qCInfo(lcRace) << "race notice for race" << m_raceId << (m_here ? "here" : "abroad");
        show(); // its own layer over the panels: no reordering
    }
}

void RaceNotice::clearNotice()
{
    m_raceId = 0;
    m_here = false;
    if (!m_text.isEmpty() || !m_actionText.isEmpty()) {
        m_text.clear();
        m_actionText.clear();
        emit noticeChanged();
    }
    hide();
}

void RaceNotice::CheckDue()
{
    const int64_t now = Clock::nowMs();
    // The shown notice is settled first: if it is cleared here, m_raceId is 0 and the loop below
    // may put up another race in the same pass.
    if (m_raceId != 0) {
        const Upcoming *u = find(m_raceId);
        const int left = u ? secondsLeft(u->race, now) : 0;
        if (!u || left <= 0 || u->race->status >= 4 || ShowsLive(m_raceId) || OfferedByReplay(m_raceId))
            clearNotice();
        else
            showFor(*u, left);
    }
    for (const Upcoming &u : m_races) {
        const int64_t id = u.race->raceID;
        const int left = secondsLeft(u.race, now);
        if (left <= 0 || left > noticeSeconds || u.race->status >= 4 || m_noticed.count(id))
            continue;
        // Held back, not used up, while the replay on the track offers it already or another
        // race's notice shows: looked at again next second.
        if (OfferedByReplay(id) || (m_raceId != 0 && m_raceId != id))
            continue;
        // Marked even when the race view shows it live, so leaving the view later does not bring
        // up a notice for it.
        m_noticed.insert(id);
        if (!ShowsLive(id))
            showFor(u, left);
    }
    scheduleWake(now);
}

void RaceNotice::scheduleWake(int64_t now)
{
    int64_t next = -1;
    if (m_raceId != 0) {
        // The next whole second of the countdown.
        if (const Upcoming *u = find(m_raceId))
            next = std::max<int64_t>(1, (u->race->startAtMs - now) % 1000);
        else
            next = 1000;
    }
    for (const Upcoming &u : m_races) {
        if (m_noticed.count(u.race->raceID))
            continue;
        if (u.race->startAtMs <= now)
            continue;
        // A race 95 seconds away is looked at again in 65 seconds, when it enters the 30-second
        // window.
        const int64_t due = u.race->startAtMs - int64_t(noticeSeconds) * 1000 - now;
        const int64_t wait = due > 0 ? due : 1000; // already due but held back: look again soon
        next = next < 0 ? wait : std::min(next, wait);
    }
    if (next < 0)
        m_wake.stop();
    else
        m_wake.start(int(std::min<int64_t>(next, 3600'000)));
}

bool RaceNotice::RaceViewUncovered()
{
    Races *view = Races::current;
    if (!view || !view->isVisible())
        return false;
    Navigator *nav = Navigator::instance();
    if (nav->isOpen(QStringLiteral("MapPanel")))
        return false;
    for (const QString &name : Navigator::ClosableNames())
        if (covers(name) && nav->isOpen(name))
            return false;
    return true;
}

bool RaceNotice::ShowsLive(int64_t raceId)
{
    Races *view = Races::current;
    return view && !view->isReplaying() && view->race && view->race->raceID == raceId && RaceViewUncovered();
}

bool RaceNotice::OfferedByReplay(int64_t raceId)
{
    Races *view = Races::current;
    return view && view->isReplaying() && view->liveRace() && view->liveRace()->raceID == raceId
        && !view->liveOffer().isEmpty() && RaceViewUncovered();
}

void RaceNotice::CloseCoveringPanels()
{
    Navigator *nav = Navigator::instance();
    for (const QString &name : Navigator::ClosableNames())
        if (covers(name))
            nav->close(name);
}

void RaceNotice::Act()
{
    // Copied first, because clearNotice resets both members.
    const int64_t id = m_raceId;
    const bool here = m_here;
    if (id == 0)
        return;
    clearNotice();
    if (!here) {
        Navigator::instance()->open(QStringLiteral("MyRaces"));
        return;
    }
    CloseCoveringPanels();
    // Closing the panels may have been enough to bring the live race into view.
    if (ShowsLive(id))
        return;
    Races *view = Races::instance();
    // The race view asks for the country's next race, which is this one; a replay gives way.
    const bool onTrack = view->isVisible() && !view->isReplaying() && view->race && view->race->raceID == id;
    if (!onTrack)
        view->Init();
}

void RaceNotice::Dismiss()
{
    clearNotice();
}

void RaceNotice::ResetForTests()
{
    Stop();
}

} // namespace qm
