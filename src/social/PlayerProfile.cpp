/*
 * Fetches a player's profile and turns it into the texts, flags and row objects the view shows.
 * Init sends the request, GetPlayerReturn parses the answer, Populate fills the header and shows
 * the panel, and ClickSideTab fills the list. Activity and current horses come from the player
 * already loaded, while past horses and achievements are requested when their tab is opened.
 * Because those answers arrive later, their handlers check m_tab before touching the list. A
 * change to the shown state has to be followed by contentChanged, or the view keeps the old
 * values.
 */
#include "social/PlayerProfile.h"

#include <algorithm>

#include <QUrl>

#include "core/GameManager.h"
#include "model/TeamData.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Tweens.h"
#include "platform/UrlOpener.h"
#include "protocol/SocialScripts.h"
#include "social/Achievements.h"
#include "social/ProfileImage.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "util/Utils.h"

namespace qm {

namespace social = proto::social;

// Works by plain text replacement, not by parsing. The colour tag opens before the link tag and
// closes after it, so the pair stays properly nested.
QString ActivityListItem::FilterHTML(QString s)
{
    s.replace(QStringLiteral("<a href"), QStringLiteral("<color=#AA0000><link"));
    s.replace(QStringLiteral("</a>"), QStringLiteral("</link></color>"));
    return s;
}

// Splits at the last space, since the message may hold spaces itself. "Won a race 1700000000"
// gives the message "Won a race", and with GetTime at 1700000060 the age passed to TimeUntil is
// 60.
void ActivityListItem::Init(const QString &activity)
{
    const qsizetype space = activity.lastIndexOf(QLatin1Char(' '));
    bool ok = false;
    const qint64 time = space >= 0 ? activity.mid(space + 1).toLongLong(&ok) : 0;
    // Without a space, or with something other than a number after it, the whole line is the
    // message and no time is shown.
    if (!ok) {
        m_info = FilterHTML(activity);
        m_time.clear();
        return;
    }
    m_info = FilterHTML(activity.left(space));
    // A time ahead of the local clock counts as 0, so the age never goes negative.
    m_time = QStringLiteral("(") + Utils::TimeUntil(int(qMax<qint64>(0, Utils::GetTime() - time))) + QStringLiteral(" ago)");
}

// Mode 1, used for past horses, shows the prize money; current horses pass 0 and show their
// status.
void ProfileHorseItem::Init(const RunnerPtr &r, int mode)
{
    runner = r;
    m_name = r->name;
    m_extra = mode == 1 ? QStringLiteral("$") + Utils::NiceNumber(r->prize) : r->GetStatusShort();
}

void ProfileHorseItem::Click()
{
    PlayerProfile::instance()->ShowHorse(runner);
}

PlayerProfile::PlayerProfile() : m_pic(new ProfileImage(this)), m_icon(new RacingTeamIcon(this))
{
    hide();
    connect(m_icon, &RacingTeamIcon::inviteClicked, this, &PlayerProfile::ClickInvite);
    // The twelve level rows stay; each answer sets them again.
    for (int i = 0; i < 12; ++i)
        m_levelRows.append(new AchieveLevelListItem(this));
    // AchievementsReturn calls init on these same objects later, so this model needs no new list.
    m_levelModel.SetRows(m_levelRows);
}

// The navigator opens the panel by this name; an id of 0 or less ends up at the viewer's own
// profile.
void PlayerProfile::Register(Navigator *nav)
{
    PlayerProfile *p = instance();
    nav->registerPanel(QStringLiteral("PlayerProfile"), p, [p](const NavArgs &a) { p->Init(a.id); });
}

// Compares the requested id, so it can be used as soon as Init has set m_shownId, before the
// answer is in. False while no player is signed in.
bool PlayerProfile::own() const
{
    const PlayerData *me = GameManager::instance()->player.get();
    return me && m_shownId == me->id;
}

// The handler is called on the singleton when the answer arrives. Query parameters have to be part
// of script already.
void PlayerProfile::Send(const QString &script, void (PlayerProfile::*handler)(const Json &), bool modal)
{
    GameManager::instance()->RequestAPI(
        script, [handler](const Json &j) { (PlayerProfile::instance()->*handler)(j); }, {}, modal);
}

void PlayerProfile::Init()
{
    m_friendBtn = false;
    const PlayerData *me = GameManager::instance()->player.get();
    Init(me ? me->id : 0);
}

// Takes down the buttons, stamp and badge of the previous player before asking for the next one.
// Populate turns on those that apply once the answer is known.
void PlayerProfile::Init(qint64 playerID)
{
    m_teamBadge = false;
    m_icon->Hide();
    m_viewStables = false;
    m_hardcore = false;
    const PlayerData *me = GameManager::instance()->player.get();
    if (playerID <= 0 && me)
        playerID = me->id;
    // Has to come before own(), which compares this id.
    m_shownId = playerID;
    m_friendBtn = !own();
    m_report = false;
    emit contentChanged();
    Send(QString::fromLatin1(social::GetUser) + QStringLiteral("?u=") + QString::number(playerID),
         &PlayerProfile::GetPlayerReturn, true);
}

void PlayerProfile::Close()
{
    hide();
    // Without this the running animation would go on emitting stampChanged for a hidden panel.
    Tweens::instance().cancel("Stamp");
}

void PlayerProfile::GetPlayerReturn(const Json &j)
{
    PlayerPtr p = PlayerData::Create(QString(), j);
    // An answer that yields no player leaves the profile shown so far untouched.
    if (!p)
        return;
    player = p;
    // The id in the answer replaces the requested one, so own() is evaluated again after it.
    m_shownId = p->id;
    m_friendBtn = !own();
    playerActivity.clear();
    // The lines are numbered a0message, a1message and so on; the first missing number ends the
    // list.
    for (int i = 0;; ++i) {
        const std::string key = "a" + std::to_string(i) + "message";
        if (!j.has(key))
            break;
        playerActivity.append(j.str(key));
    }
    // Puts the highest number on top: a0, a1, a2 are shown as a2, a1, a0.
    std::reverse(playerActivity.begin(), playerActivity.end());
    Populate();
    m_tab = Activity;
    ClickSideTab(Activity);
}

void PlayerProfile::Populate()
{
    // Needs a loaded player; GetPlayerReturn sets it just before the call.
    PlayerData &p = *player;
    PlayerData *me = GameManager::instance()->player.get();
    if (!own()) {
        m_viewStables = true;
        m_report = true; // a small link, so a report can be made at all
    }
    if (p.hardcore > 0) {
        if (own() && me)
            me->hardcore = p.hardcore;
        m_hardcore = true;
        // The stamp shrinks from 1.5 to its normal size. Its steps use a signal of their own, so
        // the view need not read all the other properties again for each one.
        Tweens::instance().start("Stamp", 1.5f, 1.0f, 0.5f, [this](float v) {
            m_stampScale = v;
            emit stampChanged();
        }, {}, QEasingCurve::InOutQuart);
    } else {
        m_hardcore = false;
        // The Evo tab is offered for hardcore players alone, so the panel must not stay on it for
        // anyone else.
        if (m_tab == PastEvoHorses)
            m_tab = Activity;
    }
    m_t.name = p.name;
    m_t.cash = Utils::FormatAsDollars(p.cash);
    // An empty text hides the entry: zelcoinShown tests this one, and sellerLicense tests the
    // selling text in the same way.
    m_t.cash2 = p.cash2 <= 0 ? QString() : Utils::FormatAsDollars(p.cash2);
    m_t.races = QString::number(p.races);
    m_t.wins = QString::number(p.wins);
    m_t.places = QString::number(p.places);
    m_t.shows = QString::number(p.shows);
    m_t.cups = QString::number(p.cups);
    m_t.prize = Utils::FormatAsDollars(p.prizeMoney);
    m_t.bets = Utils::FormatAsDollars(p.wagered);
    m_t.lastOnline = Utils::TimeUntil(p.lastActive);
    m_t.vip = p.vipend <= 0 ? QStringLiteral("No current vip") : QString::number(p.vipend) + QStringLiteral(" days");
    m_t.selling = p.license <= 0 ? QString() : Utils::TimeUntilRoundUp(p.license);

    m_invite = false;
    // The order decides the badge. A team is shown for anybody, "No team" just on the own profile,
    // and the invite when the other player has no team and the viewer administers one. Otherwise
    // there is no badge.
    if (p.teamID > 0 && p.team) {
        m_teamBadge = true;
        m_teamText = p.team->teamName;
        m_icon->Init(p.team);
    } else if (own()) {
        m_teamBadge = true;
        m_teamText = QStringLiteral("No team");
        m_icon->InitNoTeam();
    } else if (me && me->teamAdmin > 0) {
        m_teamBadge = true;
        m_invite = true;
        m_teamText = QStringLiteral("Invite to team");
        m_icon->InitInvite();
    } else {
        m_teamBadge = false;
        m_teamText.clear();
        m_icon->Hide();
    }
    emit contentChanged();
    MoveToTop();
    show();
    m_pic->Init(p.bigPic, true, p.fbID, true);
}

// Rows are deleted later, not at once, because one of them may be handling the click that led here
// and the model still points at them until Clear. Callers emit contentChanged themselves.
void PlayerProfile::ClearList()
{
    for (QObject *o : std::as_const(m_rows))
        o->deleteLater();
    m_rows.clear();
    m_rowModel.Clear();
    m_empty.clear();
}

// Ignores the click without a loaded player, for a number outside the tabs, and for the Evo tab of
// a player who is not hardcore.
void PlayerProfile::ClickSideTab(int tab)
{
    if (!player || tab < Activity || tab > Achievements || (tab == PastEvoHorses && !m_hardcore))
        return;
    // The view swaps its list before the new rows arrive.
    ClearList();
    m_tab = tab;
    // Announces the new tab with an empty list. The emit at the end covers rows or an empty text
    // set directly; fetched tabs emit again from their handler.
    emit contentChanged();
    const QString uid = QStringLiteral("?u=") + QString::number(player->id);
    switch (tab) {
    case Activity: ShowActivity(); break;
    case CurrentHorses: ShowCurrentHorses(); break;
    case PastHorses:
        ClearList();
        Send(QString::fromLatin1(social::GetPastHorses) + uid, &PlayerProfile::PastHorsesReturn, true);
        break;
    case PastEvoHorses:
        ClearList();
        Send(QString::fromLatin1(social::GetPastHorsesEvo) + uid, &PlayerProfile::PastHorsesReturn, true);
        break;
    case Achievements:
        ClearList();
        Send(QString::fromLatin1(social::GetAch) + uid, &PlayerProfile::AchievementsReturn, true);
        break;
    }
    emit contentChanged();
}

void PlayerProfile::ShowActivity()
{
    ClearList();
    for (const QString &line : std::as_const(playerActivity)) {
        auto *row = new ActivityListItem(this);
        row->Init(line);
        m_rows.append(row);
    }
    if (m_rows.isEmpty())
        m_empty = QStringLiteral("Nothing happened here yet.");
    m_rowModel.SetRows(m_rows);
}

// Appends to m_rows without clearing, so callers run ClearList first.
void PlayerProfile::AddHorseRows(const std::vector<RunnerPtr> &horses, int mode)
{
    for (const RunnerPtr &h : horses) {
        auto *row = new ProfileHorseItem(this);
        row->Init(h, mode);
        m_rows.append(row);
    }
    m_rowModel.SetRows(m_rows);
}

void PlayerProfile::ShowCurrentHorses()
{
    ClearList();
    if (player->runners.empty()) {
        m_empty = QStringLiteral("No horses.");
        return;
    }
    // Sorts a copy, which leaves the order in the player's data as it was.
    std::vector<RunnerPtr> horses = player->runners;
    // Racing horses first, then the older, then by id.
    std::stable_sort(horses.begin(), horses.end(), [](const RunnerPtr &a, const RunnerPtr &b) {
        // Only whether a horse is entered counts here, not the value: 4 and 9 tie and go on to
        // age, while 4 against 0 puts the entered horse first even if it is younger.
        if ((a->enteredIn > 0) != (b->enteredIn > 0))
            return a->enteredIn > 0;
        if (a->age != b->age)
            return a->age > b->age;
        return a->id < b->id;
    });
    AddHorseRows(horses, 0);
}

void PlayerProfile::PastHorsesReturn(const Json &j)
{
    if (m_tab != PastHorses && m_tab != PastEvoHorses)
        return; // the player moved to another tab meanwhile
    ClearList();
    runnerList.clear();
    // Horses are keyed h0id, h1id and so on up to the first gap. One that cannot be built is
    // skipped and the count goes on.
    for (int i = 0;; ++i) {
        const QString pre = QStringLiteral("h") + QString::number(i);
        if (!j.has((pre + QStringLiteral("id")).toStdString()))
            break;
        if (RunnerPtr r = RunnerData::Create(pre, j))
            runnerList.push_back(r);
    }
    if (runnerList.empty()) {
        m_empty = QStringLiteral("No past horses.");
        emit contentChanged();
        return;
    }
    AddHorseRows(runnerList, 1);
    emit contentChanged();
}

// First sets the twelve level rows to not reached, then marks those the answer lists. In the other
// order the reset would wipe the reached ones.
void PlayerProfile::AchievementsReturn(const Json &j)
{
    if (m_tab != Achievements)
        return;
    ClearList();
    for (QObject *o : std::as_const(m_trophyRows))
        o->deleteLater();
    m_trophyRows.clear();
    const auto counter = [&j](const char *key) {
        bool ok = false;
        const int v = j.str(key).toInt(&ok);
        return ok ? v : 0;
    };
    // Indexed by a level's type, so slot 0 is a filler and types must stay within 0 to 4. A
    // threshold of 50 with 32 done leaves 18 to go.
    const int done[5] = {0, counter("achwins"), counter("achtrainings"), counter("achbreedings"), counter("achbrushings")};
    const auto &levels = achievements::LevelRows();
    for (int r = 0; r < 12; ++r)
        static_cast<AchieveLevelListItem *>(m_levelRows[r])
            ->init(true, levels[r].level, levels[r].type, levels[r].threshold - done[levels[r].type], 0);
    for (int i = 0;; ++i) {
        const std::string pre = "ach" + std::to_string(i);
        if (!j.has(pre + "title"))
            break;
        bool ok = false;
        const int code = j.str(pre + "icon").toInt(&ok);
        // An unknown code is skipped without ending the loop, so later entries are still read.
        if (!ok || code < 1 || code > 18)
            continue;
        const qint64 date = j.str(pre + "date").toLongLong();
        bool level = false;
        for (int r = 0; r < 12; ++r) {
            if (levels[r].code == code) {
                static_cast<AchieveLevelListItem *>(m_levelRows[r])->init(false, levels[r].level, levels[r].type, 0, date);
                level = true;
            }
        }
        // Continues instead of breaking when the trophies are full, because a later entry may
        // still mark a level row.
        if (level || m_trophyRows.size() >= kMaxTrophies)
            continue;
        auto *trophy = new TrophyListItem(this);
        trophy->Init(achievements::TrophyType(code), j.str(pre + "text") + QLatin1Char('\n') + achievements::LongDate(date));
        m_trophyRows.append(trophy);
    }
    m_trophyModel.SetRows(m_trophyRows);
    emit contentChanged();
    // Sent after the rows are set, so a listener that reads them finds this answer.
    emit achievementsReturned(j);
}

void PlayerProfile::FriendUser()
{
    if (!player || own())
        return;
    const QString uid = QStringLiteral("?u=") + QString::number(player->id);
    if (player->friend_ == 1) {
        // The lambda keeps the id from when the question was asked, so a confirmation applies to
        // that player even if another profile has been loaded since.
        GameMessage::AddConfirmMessage(QStringLiteral("Remove this player as your friend?"), QStringLiteral("Unfriend?"), QString(),
                                       [uid] {
                                           PlayerProfile::instance()->Send(QString::fromLatin1(social::UnfriendUser) + uid,
                                                                           &PlayerProfile::FriendReturn, false);
                                       },
                                       {});
        return;
    }
    Send(QString::fromLatin1(social::FriendUser) + uid, &PlayerProfile::FriendReturn, false);
    // Hides the button at once, so a second tap cannot send the request again.
    m_friendBtn = false;
    emit contentChanged();
}

// The answer's content is not read. The button stays hidden until Init or GetPlayerReturn sets it
// again.
void PlayerProfile::FriendReturn(const Json &)
{
    m_friendBtn = false;
    emit contentChanged();
}

void PlayerProfile::ClickTeam()
{
    if (!player)
        return;
    if (player->teamID > 0) {
        NavArgs a = NavArgs::Id(player->teamID);
        a.mode = 0; // viewing
        Navigator::instance()->open(QStringLiteral("TeamDetailPanel"), a);
    } else if (own()) {
        // Another player without a team has nothing to open, so the click does nothing.
        Navigator::instance()->open(QStringLiteral("TeamAdminPanel"));
    }
}

// Also runs from the icon's inviteClicked signal. The id names the player to invite, and "team"
// carries the viewer's teamAdmin value.
void PlayerProfile::ClickInvite()
{
    const PlayerData *me = GameManager::instance()->player.get();
    if (!player || !me || me->teamAdmin <= 0)
        return;
    NavArgs a = NavArgs::Id(player->id);
    a.extra.insert(QStringLiteral("team"), me->teamAdmin);
    Navigator::instance()->open(QStringLiteral("TeamInvite"), a);
}

void PlayerProfile::ClickVisitStables()
{
    if (!player)
        return;
    Navigator *nav = Navigator::instance();
    // Must come before open, or it would close the stables again. Close does not reset player, so
    // its id is still there afterwards.
    nav->closeAll();
    nav->open(QStringLiteral("Stables"), NavArgs::Id(player->id));
}

void PlayerProfile::ReportUser()
{
    if (!player)
        return;
    const QString subject = QStringLiteral("[Tarrow reporting user ") + player->name + QStringLiteral("]");
    // Does nothing where the platform has no opener. The subject is encoded because a name may
    // hold reserved characters: A&B becomes A%26B, while a bare ampersand would end the subject.
    if (auto urls = Platform::get().urls)
        urls->open(QStringLiteral("mailto:") + QString::fromLatin1(kReportAddress) + QStringLiteral("?subject=")
                   + QString::fromUtf8(QUrl::toPercentEncoding(subject)));
}

void PlayerProfile::ShowHorse(const RunnerPtr &horse)
{
    if (horse)
        Navigator::instance()->open(QStringLiteral("RunnerDetail"), NavArgs::Id(horse->id));
}

// The singleton outlives a single test, so the loaded profile is dropped by hand here.
void PlayerProfile::ResetForTests()
{
    hide();
    ClearList();
    player.reset();
    playerActivity.clear();
    runnerList.clear();
    m_tab = Activity;
    m_shownId = 0;
    m_hardcore = false;
    emit contentChanged();
}

} // namespace qm
