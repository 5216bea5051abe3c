/*
 * Drives the racing-team screens: one singleton panel shows a team with its members, message log
 * and golden hay, the other lists invitations and designs a new team. A click or route builds a
 * request, GameManager::RequestAPI sends it, and the reply handler finds its panel again through
 * instance(), updates fields and rows, and emits change signals for QML. Handlers share the player
 * data behind me(), so values from a reply must be stored there before a panel is populated from
 * them. Row lists are rebuilt whole rather than patched.
 */
#include "social/TeamPanels.h"

#include <algorithm>

#include "core/GameManager.h"
#include "model/FieldReader.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "protocol/SocialScripts.h"
#include "social/PlayerProfile.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace social = proto::social;

namespace {

// The pointer is borrowed from GameManager and can be null, so callers test it before use and
// fetch it afresh instead of keeping it.
PlayerData *me()
{
    return GameManager::instance()->player.get();
}

// rest is appended as it stands, without encoding, so it must be empty or begin with "&": action
// "x" with rest "&id=7" ends in "?a=x&id=7". Text typed by the player therefore travels as form
// fields and not through here.
QString teamUrl(const char *action, const QString &rest)
{
    return QString::fromLatin1(social::PlayerTeams) + QStringLiteral("?a=") + QString::fromLatin1(action) + rest;
}

void deleteRows(QList<QObject *> &rows, RowListModel &model)
{
    // Deletion waits for the event loop because a row's own click handler or a QML delegate may
    // still be using the object. The list and the model drop their entries at once, so neither is
    // left pointing at a deleted row.
    for (QObject *o : std::as_const(rows))
        o->deleteLater();
    rows.clear();
    model.Clear();
}

} // namespace

TeamLog TeamLog::Create(const std::string &p, const Json &j)
{
    TeamLog l;
    bool ok = false;
    l.uid = FieldReader::ParseInt64(j.str(p + "luid"), &ok);
    // A missing or non-string name leaves uname at its default, while the other fields are read
    // without such a test.
    if (j.has(p + "lname") && j[p + "lname"].isString())
        l.uname = j.str(p + "lname");
    l.time = FieldReader::ParseInt64(j.str(p + "ltime"), &ok);
    l.msg = j.str(p + "lmsg");
    return l;
}

// ---- rows

TeamMemberListItem::TeamMemberListItem(QObject *parent) : QObject(parent), m_avatar(new ProfileImage(this)) {}

void TeamMemberListItem::Init(const PlayerPtr &m, int shownTeamId)
{
    member = m;
    userID = m->id;
    m_name = m->name;
    m_wins = QString::number(m->weeklyWins) + QStringLiteral(" WINS");
    // teamAdmin holds the id of the team a player leads, 0 for none. With team 12 shown, a member
    // with teamAdmin 12 gets the badge and one with 0 does not; the test for 0 keeps a shown id of
    // 0 from marking everybody.
    m_leader = m->teamAdmin != 0 && m->teamAdmin == shownTeamId;
    const PlayerData *self = me();
    // The button needs a viewer who leads this member's team and a member who leads none. A leader
    // of team 12 thus sees it beside ordinary members of team 12, but not beside their own row.
    m_kick = self && self->teamAdmin > 0 && self->teamAdmin == m->teamID && m->teamAdmin == 0;
    m_avatar->Init(m->pic, false, QString(), false);
}

void TeamMemberListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    Navigator::instance()->open(QStringLiteral("PlayerProfile"), NavArgs::Id(userID));
}

void TeamMemberListItem::ClickKick()
{
    SoundEffectPlayer::instance()->PlayTrash();
    TeamDetailPanel::instance()->ClickKickPlayer(userID);
}

TeamInviteListItem::TeamInviteListItem(QObject *parent) : QObject(parent), m_icon(new RacingTeamIcon(this)) {}

void TeamInviteListItem::Init(const TeamPtr &t, int i)
{
    team = t;
    index = i;
    m_icon->Init(t);
}

void TeamInviteListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    if (team)
        TeamDetailPanel::instance()->Load(team->teamID, TeamDetailPanel::INVITED);
}

// ---- the team panel

TeamDetailPanel::TeamDetailPanel() : m_icon(new RacingTeamIcon(this))
{
    hide();
}

void TeamDetailPanel::Register(Navigator *nav)
{
    TeamDetailPanel *p = instance();
    nav->registerPanel(QStringLiteral("TeamDetailPanel"), p, [p](const NavArgs &a) {
        // An unknown mode number falls back to VIEWING, so a route can't put a value outside the
        // enum into the panel.
        const Modes m = a.mode == INVITED ? INVITED : a.mode == ADMIN ? ADMIN : VIEWING;
        p->Load(int(a.id), m);
    });
}

void TeamDetailPanel::Send(const QString &action, const QString &extra, void (TeamDetailPanel::*handler)(const Json &),
                           const QList<QPair<QString, QString>> &form)
{
    GameManager::Success ok;
    // The member pointer is bound to the singleton when the reply arrives. Without a handler ok
    // stays an empty callback, and the reply is not looked at here.
    if (handler)
        ok = [handler](const Json &j) { (TeamDetailPanel::instance()->*handler)(j); };
    GameManager::instance()->RequestAPI(teamUrl(action.toLatin1().constData(), extra), ok, {}, true, form);
}

void TeamDetailPanel::Load(int teamID, Modes mode)
{
    // The old log goes before the request leaves, so messages of the previous team don't stand
    // under the next one while the answer is pending. The mode is parked in m_mode until
    // GetTeamReturn passes it to Init.
    ClearLog();
    m_mode = mode;
    Send(QString::fromLatin1(social::team::GetTeam), QStringLiteral("&id=") + QString::number(teamID),
         &TeamDetailPanel::GetTeamReturn);
}

void TeamDetailPanel::GetTeamReturn(const Json &j)
{
    // The hay count has to be stored before Init, because Init populates the panel and ShowHay
    // reads the count from the player. An unreadable number keeps the old count.
    if (j.has("hay") && me()) {
        bool ok = false;
        const int hay = FieldReader::ParseInt(j.str("hay"), &ok);
        if (ok)
            me()->goldenHay = hay;
    }
    if (j.has("teamid")) {
        if (TeamPtr t = TeamData::Create(QString(), j))
            Init(t, Modes(m_mode));
        else
            Close();
    } else {
        Close();
    }
    // This comes last because Close empties the log, which would wipe out messages filled in
    // earlier.
    ShowTeamChatLog(j);
}

void TeamDetailPanel::Init(const TeamPtr &t, Modes mode)
{
    team = t;
    const PlayerData *self = me();
    // Leadership is decided by comparing player ids and overrides the requested mode.
    // ReloadOnSuccess can therefore ask for VIEWING and a leader still ends up in ADMIN with the
    // disband button.
    m_isAdmin = self && t->leaderID == self->id;
    m_mode = m_isAdmin ? ADMIN : mode;
    Populate();
    MoveToTop();
    show();
}

void TeamDetailPanel::Populate()
{
    m_icon->Init(team);
    m_statsLeft = QStringLiteral("Weekly Wins: ") + QString::number(team->currentWeeklyWins);
    // A rank of 0 or below counts as no rank and its line is left out; the same holds for last
    // week's ranking.
    if (team->currentWeeklyRank > 0)
        m_statsLeft += QStringLiteral("\nWeekly Rank: ") + Utils::Placing(team->currentWeeklyRank);
    m_statsRight = team->lastWeekRanking > 0 ? QStringLiteral("Last Week: ") + Utils::Placing(team->lastWeekRanking) + QStringLiteral("\n ")
                                             : QString();
    // All four buttons start hidden, since the panel is reused and a flag left from the last team
    // would show a wrong action.
    m_leave = m_decline = m_accept = m_disband = false;
    show();

    deleteRows(m_memberRows, m_memberModel);
    for (size_t i = 0; i < team->teamMembers.size(); ++i) {
        // The panel is the row's parent and so its owner until deleteRows releases it. Init and
        // index come before SetRows because the row's properties have no change signals to correct
        // a delegate later.
        auto *row = new TeamMemberListItem(this);
        row->Init(team->teamMembers[i], team->teamID);
        row->index = int(i);
        m_memberRows.append(row);
    }
    m_memberModel.SetRows(m_memberRows);

    // Hidden first, then shown again by ShowHay for the player's own team. The emit further down
    // covers other teams, for which ShowHay does not run.
    m_hayShown = false;
    const PlayerData *self = me();
    // The leader's branch comes first: leaders may also carry this teamID, and the else keeps them
    // from being offered leave beside disband.
    if (m_mode == ADMIN) {
        ShowHay();
        m_disband = true;
    } else if (self && self->teamID == team->teamID) {
        ShowHay();
        m_leave = true;
    }
    if (m_mode == INVITED)
        m_accept = m_decline = true;
    emit hayChanged();
    emit contentChanged();
}

void TeamDetailPanel::ClearRows()
{
    deleteRows(m_memberRows, m_memberModel);
}

void TeamDetailPanel::ClearLog()
{
    deleteRows(m_logRows, m_logModel);
    teamLog.clear();
}

void TeamDetailPanel::ShowTeamChatLog(const Json &j)
{
    ClearLog();
    if (j.has("tlcount")) {
        for (int i = 0;; ++i) {
            // Entries are found by probing tl0lmsg, tl1lmsg and so on until one is missing; the
            // value of "tlcount" is not read. A gap in the numbering ends the log, so tl0 and tl2
            // without tl1 give one message.
            const std::string pre = "tl" + std::to_string(i);
            if (!j.has(pre + "lmsg"))
                break;
            teamLog.push_back(TeamLog::Create(pre, j));
        }
        if (teamLog.empty())
            return; // the entry keeps its visibility
        // The server sends the newest first; the log reads downwards to the newest.
        std::reverse(teamLog.begin(), teamLog.end());
        for (const TeamLog &l : teamLog) {
            auto *row = new TeamChatListItem(this);
            row->Init(l);
            m_logRows.append(row);
        }
        m_logModel.SetRows(m_logRows);
        emit logScrollToEnd();
    }
    // Reached with a filled log or with no "tlcount" at all. The key "tlother" hides the entry,
    // whatever its value.
    m_chatShown = !j.has("tlother");
    emit chatEntryChanged();
}

void TeamDetailPanel::setChatText(const QString &t)
{
    // Skipping equal text keeps a two-way QML binding from signalling back and forth.
    if (t == m_chatText)
        return;
    m_chatText = t;
    emit chatTextChanged();
}

void TeamDetailPanel::SendTeamChat(const QString &msg)
{
    const PlayerData *self = me();
    if (!self)
        return;
    // The message goes to the player's own team, not to the team on screen. The form must take its
    // copy of msg before the text is cleared, because SendIfNotBlank passes m_chatText itself by
    // reference.
    Send(QString::fromLatin1(social::team::SendTeamMessage), QStringLiteral("&id=") + QString::number(self->teamID),
         &TeamDetailPanel::SendTeamChatReturn, {{QStringLiteral("msg"), msg}});
    setChatText(QString());
}

void TeamDetailPanel::SendTeamChatReturn(const Json &j)
{
    ShowTeamChatLog(j);
}

void TeamDetailPanel::SendIfNotBlank(bool lock)
{
    // Trimming serves the blank test alone; the text is sent with its outer spaces. As sending
    // empties the text, a second trigger for the same input, such as Enter followed by the end of
    // editing, finds nothing to send.
    if (m_chatLocked || m_chatText.trimmed().isEmpty())
        return;
    SendTeamChat(m_chatText);
    if (lock)
        DisableChatEntry();
}

void TeamDetailPanel::ClickSendChat()
{
    SendIfNotBlank(true);
}

void TeamDetailPanel::OnEnterSend()
{
    SendIfNotBlank(true);
}

void TeamDetailPanel::EndInput(bool keyboardDone)
{
    // A finished on-screen keyboard passes true and leaves the entry open; any other end of input
    // passes false and locks it.
    SendIfNotBlank(!keyboardDone);
}

void TeamDetailPanel::DisableChatEntry()
{
    m_chatLocked = true;
    emit chatEntryChanged();
    // The key names this timer so that ResetForTests can cancel it. The completion callback
    // unlocks the entry after kChatLockSeconds.
    Tweens::instance().start(kChatLockKey, 0.0f, kChatLockSeconds, kChatLockSeconds, {},
                             [] { TeamDetailPanel::instance()->ReenableChatEntry(); });
}

void TeamDetailPanel::ReenableChatEntry()
{
    m_chatLocked = false;
    emit chatEntryChanged();
}

void TeamDetailPanel::ClickLeave()
{
    if (!team)
        return;
    // The id is fixed at the click and captured by value, so the confirmation still concerns this
    // team if the panel loads another one while the question is open. Disbanding and kicking do
    // the same.
    const QString id = QStringLiteral("&id=") + QString::number(team->teamID);
    GameMessage::AddConfirmMessage(QStringLiteral("Are you sure you wish to leave this team?"), QStringLiteral("Leave Team"), QString(),
                                   [id] {
                                       TeamDetailPanel::instance()->Send(QString::fromLatin1(social::team::LeaveTeam), id,
                                                                         &TeamDetailPanel::CloseOnSuccessReloadProfile);
                                   },
                                   {});
}

void TeamDetailPanel::ClickDisband()
{
    if (!team || !m_isAdmin)
        return;
    const QString id = QStringLiteral("&id=") + QString::number(team->teamID);
    GameMessage::AddConfirmMessage(QStringLiteral("Are you sure you wish to disband this team?"), QStringLiteral("Disband Team"),
                                   QString(),
                                   [id] {
                                       TeamDetailPanel::instance()->Send(QString::fromLatin1(social::team::DisbandTeam), id,
                                                                         &TeamDetailPanel::DisbandReturn);
                                   },
                                   {});
}

void TeamDetailPanel::ClickAccept()
{
    if (team)
        Send(QString::fromLatin1(social::team::AcceptInvite), QStringLiteral("&id=") + QString::number(team->teamID),
             &TeamDetailPanel::CloseOnSuccessReloadProfile);
}

void TeamDetailPanel::ClickDecline()
{
    if (team)
        Send(QString::fromLatin1(social::team::DeclineInvite), QStringLiteral("&id=") + QString::number(team->teamID),
             &TeamDetailPanel::DeclineReturn);
}

void TeamDetailPanel::ClickKickPlayer(qint64 id)
{
    if (!team)
        return;
    const QString rest = QStringLiteral("&id=") + QString::number(team->teamID) + QStringLiteral("&uid=") + QString::number(id);
    GameMessage::AddConfirmMessage(QStringLiteral("Are you sure you wish to remove this player from your racing team?"),
                                   QStringLiteral("Kick Player?"), QString(),
                                   [rest] {
                                       TeamDetailPanel::instance()->Send(QString::fromLatin1(social::team::KickTeamPlayer), rest,
                                                                         &TeamDetailPanel::ReloadOnSuccess);
                                   },
                                   {});
}

void TeamDetailPanel::CloseOnSuccessReloadProfile(const Json &j)
{
    if (!j.has("success"))
        return;
    Close();
    TeamAdminPanel::instance()->Close();
    PlayerProfile::instance()->Init();
}

void TeamDetailPanel::DisbandReturn(const Json &j)
{
    if (!j.has("success"))
        return;
    // The team pointer and both ids are cleared together, before the profile is initialised again,
    // so that it doesn't start from a team that is gone. teamAdmin also decides the kick buttons.
    if (PlayerData *self = me()) {
        self->team.reset();
        self->teamID = 0;
        self->teamAdmin = 0;
    }
    Close();
    PlayerProfile::instance()->Init();
}

void TeamDetailPanel::DeclineReturn(const Json &j)
{
    if (!j.has("success"))
        return;
    // The invitation is taken out of the other panel's list locally, without asking the server
    // again.
    if (team)
        TeamAdminPanel::instance()->RemoveInvite(team->teamID);
    Close();
}

void TeamDetailPanel::ReloadOnSuccess(const Json &j)
{
    if (!j.has("success") || !team)
        return;
    SoundEffectPlayer::instance()->PlayTrash();
    TeamAdminPanel::instance()->Close();
    PlayerProfile::instance()->Close();
    // The member list is fetched anew rather than edited, so the removed player disappears when
    // this reply arrives.
    Load(team->teamID, VIEWING);
}

void TeamDetailPanel::Close()
{
    // team itself stays set, so the id remains usable for handlers that run after closing.
    ClearRows();
    ClearLog();
    hide();
}

// ---- golden hay

void TeamDetailPanel::ShowHay()
{
    const int hay = me() ? me()->goldenHay : 0;
    // At 100 or more the gauge is full and brightness 1 makes hayReady true. With 37 the progress
    // is 0.37, the text "37" and the brightness 0.2; a negative count gives progress 0.
    if (hay >= kHayNeeded) {
        m_hayProgress = 1;
        m_hayText = QStringLiteral("READY");
        m_hayBright = 1;
    } else {
        m_hayProgress = std::max(0, hay) / double(kHayNeeded);
        m_hayText = QString::number(hay);
        m_hayBright = 0.2;
    }
    m_hayShown = true;
    emit hayChanged();
}

void TeamDetailPanel::ClickSearchHaystack()
{
    const PlayerData *self = me();
    if (!self || self->goldenHay < kHayNeeded)
        return;
    SoundEffectPlayer *sound = SoundEffectPlayer::instance();
    sound->PlaySound(sound->hayShortRustle);
    const QString header = QStringLiteral("Dizaza Zovstack");
    // With hardcore at 0 or below there is a plain confirmation that requests slot 2; above 0 the
    // player picks slot 1 (Saddle) or slot 2 (Shoe). Both texts spell out 100, so they must change
    // along with kHayNeeded.
    if (self->hardcore <= 0) {
        GameMessage::AddConfirmMessage(QStringLiteral("Turn 100 Dizaza Zov into a Dizaza Zovstack"), header, QString(),
                                       [] { TeamDetailPanel::instance()->ConfirmSearchHaystack(2); }, {});
    } else {
        GameMessage::AddMessage(
            QStringLiteral("Convert 100 Dizaza Zov into a Dizaza Zovstack? You can search for a new Saddle or Horseshoe."), header,
            QString(), QStringLiteral("Saddle"), [] { TeamDetailPanel::instance()->ConfirmSearchHaystack(1); },
            QStringLiteral("Shoe"), [] { TeamDetailPanel::instance()->ConfirmSearchHaystack(2); }, false);
    }
    GameMessage::ShowCloseButton();
}

void TeamDetailPanel::ConfirmSearchHaystack(int slotID)
{
    // Nothing is deducted here; the new hay count comes with the reply.
    GameManager::instance()->RequestAPI(
        QString::fromLatin1(social::SearchHaystack) + QStringLiteral("?slot=") + QString::number(slotID),
        [](const Json &j) { TeamDetailPanel::instance()->SearchHaystackReturn(j); }, {}, true);
}

void TeamDetailPanel::SearchHaystackReturn(const Json &j)
{
    PlayerData *self = me();
    // The count is taken over even when the reply lacks "success", so the gauge follows the server
    // after a refusal too.
    if (j.has("hay") && self) {
        bool ok = false;
        const int hay = FieldReader::ParseInt(j.str("hay"), &ok);
        if (ok) {
            self->goldenHay = hay;
            ShowHay();
        }
    }
    if (!j.has("success"))
        return;
    ItemPtr item = ItemData::Create(QStringLiteral("itm0"), j, true);
    if (!item) {
        Utils::Log("haystack answer without an item");
        return;
    }
    // The search compares item pointers, so an object already in the player's list isn't added
    // twice. An item with a nonzero horseID stays out of the list.
    if (self && item->horseID == 0 && std::find(self->items.begin(), self->items.end(), item) == self->items.end())
        self->items.push_back(item);
    // The reveal is an item place of its own; it finds the item in the caches.
    NavArgs a;
    a.extra.insert(QStringLiteral("equip"), qlonglong(item->equipItemID));
    a.extra.insert(QStringLiteral("stack"), qlonglong(item->stackItemID));
    Navigator::instance()->open(QStringLiteral("Haystack"), a);
}

void TeamDetailPanel::ResetForTests()
{
    Close();
    team.reset();
    m_mode = VIEWING;
    m_isAdmin = false;
    m_chatShown = true;
    m_chatLocked = false;
    m_chatText.clear();
    m_hayShown = false;
    // A timer still running would otherwise unlock the entry in the middle of a later test.
    Tweens::instance().cancel(kChatLockKey);
    emit contentChanged();
}

// ---- the administration panel

TeamAdminPanel::TeamAdminPanel()
    : m_textCol(this, QStringLiteral("Tag")), m_bannerCol(this, QStringLiteral("Banner")), m_icon(new RacingTeamIcon(this))
{
    hide();
    // Colour changes count only while the designer is open; UpdateColors would otherwise create or
    // alter a design nobody is editing.
    connect(&m_textCol, &ColorInput::colorChanged, this, [this] {
        if (m_designer)
            UpdateColors();
    });
    connect(&m_bannerCol, &ColorInput::colorChanged, this, [this] {
        if (m_designer)
            UpdateColors();
    });
}

void TeamAdminPanel::Register(Navigator *nav)
{
    TeamAdminPanel *p = instance();
    nav->registerPanel(QStringLiteral("TeamAdminPanel"), p, [p](const NavArgs &) { p->Init(); });
    // The profile's "invite to team": the player in id, the led team in extra.team.
    nav->registerPanel(QStringLiteral("TeamInvite"), PanelRoute {[](const NavArgs &a) {
                           InvitePlayer(a.extra.value(QStringLiteral("team")).toInt(), a.id);
                       }});
}

void TeamAdminPanel::InvitePlayer(int teamAdmin, qint64 playerID)
{
    if (teamAdmin <= 0 || playerID <= 0)
        return;
    GameManager::instance()->RequestAPI(teamUrl(social::team::InvitePlayer, QStringLiteral("&id=") + QString::number(teamAdmin)
                                                                                + QStringLiteral("&uid=") + QString::number(playerID)),
                                        {}, {}, true);
}

void TeamAdminPanel::Init()
{
    // The panel isn't shown yet: Populate does that once the invitations have arrived.
    m_designer = false;
    emit contentChanged();
    GameManager::instance()->RequestAPI(
        teamUrl(social::team::GetInvites, QString()), [](const Json &j) { TeamAdminPanel::instance()->GetInvitesReturn(j); }, {},
        true);
}

void TeamAdminPanel::GetInvitesReturn(const Json &j)
{
    invites.clear();
    for (int i = 0;; ++i) {
        const QString pre = QStringLiteral("ivt") + QString::number(i);
        // Numbering runs ivt0teamid, ivt1teamid and so on, and the first missing key ends it. A
        // team that can't be created is skipped, so invites holds no null pointers, which
        // RemoveInvite and Populate rely on.
        if (!j.has((pre + QStringLiteral("teamid")).toStdString()))
            break;
        if (TeamPtr t = TeamData::Create(pre, j))
            invites.push_back(t);
    }
    Populate();
}

void TeamAdminPanel::Populate()
{
    deleteRows(m_rows, m_inviteModel);
    for (size_t i = 0; i < invites.size(); ++i) {
        auto *row = new TeamInviteListItem(this);
        row->Init(invites[i], int(i));
        m_rows.append(row);
    }
    m_inviteModel.SetRows(m_rows);
    m_noInvites = invites.empty();
    emit contentChanged();
    MoveToTop();
    show();
}

void TeamAdminPanel::RemoveInvite(int teamID)
{
    invites.erase(std::remove_if(invites.begin(), invites.end(), [teamID](const TeamPtr &t) { return t->teamID == teamID; }),
                  invites.end());
    // Populate also shows the panel, so calling it while hidden would bring the panel up unasked.
    if (isVisible())
        Populate();
}

void TeamAdminPanel::InitTeamDesigner()
{
    // A fresh object keeps the new design apart from the one before it.
    team = std::make_shared<TeamData>();
    m_name.clear();
    m_tag.clear();
    m_desc.clear();
    // Set before the colours are randomised, because the colour handlers ignore changes while this
    // is false.
    m_designer = true;
    m_textCol.Random();
    m_bannerCol.Random();
    UpdateColors();
    emit contentChanged();
    emit designChanged();
    MoveToTop();
    show();
}

void TeamAdminPanel::setTeamName(const QString &s)
{
    if (s == m_name)
        return;
    // Longer input is cut to 24 characters, and the signal makes the field show the cut text even
    // if the stored name stays the same.
    m_name = s.left(kNameLength);
    emit designChanged();
}

void TeamAdminPanel::setTeamTag(const QString &s)
{
    // "abcde" is cut to "abcd", and UpdateColors turns it into "ABCD", copies it to the preview
    // and emits the signal.
    m_tag = s.left(kTagLength);
    UpdateColors();
}

void TeamAdminPanel::setTeamDesc(const QString &s)
{
    if (s == m_desc)
        return;
    m_desc = s;
    emit designChanged();
}

void TeamAdminPanel::UpdateColors()
{
    // QML can call this directly, before any design was started.
    if (!team)
        team = std::make_shared<TeamData>();
    team->textCol = m_textCol.color();
    team->bannerCol = m_bannerCol.color();
    m_tag = m_tag.toUpper();
    team->teamTag = m_tag;
    m_icon->Init(team);
    emit designChanged();
}

void TeamAdminPanel::ConfirmCreate()
{
    GameMessage::AddConfirmMessage(QStringLiteral("Use <sprite name=tokens>5 to create this team?"), QStringLiteral("Use Token?"),
                                   QString(), [] { TeamAdminPanel::instance()->ConfirmToken(); }, {},
                                   [] { GameMessage::ShowCashDisplay(2); });
}

void TeamAdminPanel::ConfirmToken()
{
    // Both colours travel as decimal numbers: tcol1 is the tag's, tcol2 the banner's.
    const Form form = {
        {QStringLiteral("tname"), m_name},
        {QStringLiteral("ttag"), m_tag},
        {QStringLiteral("tdesc"), m_desc},
        {QStringLiteral("tcol1"), QString::number(Utils::ColorToUInt(m_textCol.color()))},
        {QStringLiteral("tcol2"), QString::number(Utils::ColorToUInt(m_bannerCol.color()))},
    };
    GameManager::instance()->RequestAPI(
        teamUrl(social::team::CreateTeam, QString()), [](const Json &j) { TeamAdminPanel::instance()->CreationComplete(j); }, {},
        true, form);
}

void TeamAdminPanel::CreationComplete(const Json &j)
{
    if (!j.has("success"))
        return;
    bool ok = false;
    // "success" carries the new team's id. An answer of 52 sets both teamID and teamAdmin to 52,
    // making the player a member and the leader without another request. If it can't be read, the
    // ids stay and the panel still closes.
    const int id = FieldReader::ParseInt(j.str("success"), &ok);
    if (PlayerData *self = me(); self && ok && id > 0) {
        self->teamID = id;
        self->teamAdmin = id;
    }
    Close();
    PlayerProfile::instance()->Init();
}

void TeamAdminPanel::Close()
{
    m_designer = false;
    emit contentChanged();
    hide();
}

void TeamAdminPanel::CloseDesigner()
{
    // Unlike Close, this leaves the panel visible and only switches the designer off.
    m_designer = false;
    emit contentChanged();
}

void TeamAdminPanel::ResetForTests()
{
    Close();
    invites.clear();
    deleteRows(m_rows, m_inviteModel);
    team.reset();
    m_name.clear();
    m_tag.clear();
    m_desc.clear();
    m_noInvites = false;
}

} // namespace qm
