/*
 * Drives the team panels, the rankings panel, the profile's achievements tab and the award card
 * through their public click and load methods, with a recorded HTTP layer in place of a server. A
 * typical step triggers an action, checks the request it queued, answers it with replyMatching and
 * then reads the panel's getters or gm->player. The panels, the message dialog and the tween clock
 * are singletons, so one fixture resets them around each test. Order matters: a reply needs its
 * request to be pending, and where an action asks for confirmation, the request exists only after
 * yes() has been called.
 */
#include "support/CoreFixture.h"
#include "support/NavRecorder.h"

#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/TeamData.h"
#include "platform/Tweens.h"
#include "social/Achievements.h"
#include "social/HallOfFlamePanel.h"
#include "social/PlayerProfile.h"
#include "social/TeamPanels.h"
#include "ui/common/GameMessage.h"

#include <QQuickItem>

#include <memory>

using namespace qm;

namespace {

// Shared by three suites through the aliases further down, so the rankings and achievement tests
// get the same reset singletons, dialog and player 10 as the team tests.
class TeamsFixture : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Tweens::instance().clear();
        // The caches are static and outlive a test, so a player, team or item left by an earlier
        // test could otherwise answer a lookup here.
        PlayerData::ResetCacheForTests();
        TeamData::ResetCacheForTests();
        ItemData::ResetCacheForTests();
        GameMessage::ResetForTests();
        dialogView = std::make_unique<QQuickItem>();
        // The second item is created with dialogView as its parent, so it is owned and deleted by
        // dialogView and needs no cleanup of its own.
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        reset();
        gm->Start();
        // Player 10 is the default "me". Tests that expect "u=10" in a URL depend on it, and
        // others overwrite it before loading a panel.
        gm->player->id = 10;
    }
    void TearDown() override
    {
        reset();
        Tweens::instance().clear();
        // dialogView is destroyed with the fixture object, after TearDown has returned, so the
        // message singleton is reset while the item it was registered with still exists.
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    static void reset()
    {
        // Runs both before and after a test, so a test neither inherits open panels nor leaves
        // them behind if one of its assertions stops it early.
        TeamDetailPanel::instance()->ResetForTests();
        TeamAdminPanel::instance()->ResetForTests();
        HallOfFlamePanel::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        Achievement::instance()->ResetForTests();
    }
    int sentTo(const QString &fragment)
    {
        // Counts over the whole test, not since the last check, so later expectations include
        // earlier requests. contains() yields a bool, so a URL adds at most one even if the
        // fragment occurs twice in it.
        int n = 0;
        for (const HttpRequest &r : http().sent())
            n += r.url.toString().contains(fragment);
        return n;
    }
    QString lastUrl() { return http().last().url.toString(); }
    QByteArray lastBody() { return http().last().body; }
    static QString shownMessage()
    {
        // Returns an empty string when no dialog is visible, so comparing with "" checks that
        // nothing was shown. Non-breaking spaces in the body become plain ones, which lets
        // expected texts be typed normally.
        return GameMessage::instance()->isVisible() ? GameMessage::instance()->body().replace(QChar(0xA0), u' ') : QString();
    }
    // Presses the first button. The tests use it both to accept a question and to dismiss a plain
    // message, so a refusal needs its own yes() before the next dialog is expected.
    static void yes() { GameMessage::instance()->Button1Click(); }
    // Team 4 "Silver Spurs" led by player 20, with 20 and 21 as members (and `extra` keys).
    static QByteArray team(const QByteArray &extra = {})
    {
        // The extra keys are pasted in just before the closing brace, so they must start with a
        // comma and must not end with one. Lists are flat numbered keys: "p0..." is the first
        // member and "p1..." the second.
        return R"({"teamid":"4","tname":"Silver Spurs","ttag":"SS","tdesc":"Fast and shiny","tcol1":"16777215","tcol2":"2900000",)"
               R"("tld":"20","tww":"7","twr":"0","tlr":"0","plist":"2",)"
               R"("p0uid":"20","p0uname":"Lead","p0tadmin":"4","p0utwins":"5","p0uteamid":"4",)"
               R"("p1uid":"21","p1uname":"Member","p1tadmin":"0","p1utwins":"2","p1uteamid":"4")"
            + extra + "}";
    }
    static TeamMemberListItem *member(int i)
    {
        // The cast and the index are unchecked, so a reply with enough members must have been
        // loaded first. Rows are replaced by a load, so fetch the row again instead of keeping the
        // pointer.
        return static_cast<TeamMemberListItem *>(TeamDetailPanel::instance()->memberRows()[i]);
    }
    std::unique_ptr<QQuickItem> dialogView;
};

} // namespace

using TeamPanelTest = TeamsFixture;

// Loads the same team as four different viewers. Between rows, the differences are the viewer's
// id, team and admin value and the mode asked for, so each button can be traced back to those.
TEST_F(TeamPanelTest, ButtonsAndGaugeFollowModeMembershipAndLeadership)
{
    TeamDetailPanel *p = TeamDetailPanel::instance();
    struct Case
    {
        const char *who;
        qint64 me;
        int myTeam, myAdmin;
        TeamDetailPanel::Modes asked;
        // Two columns do double duty: accept is the expected value for both the accept and the
        // decline button, and disband also means that the panel should have switched itself to
        // ADMIN.
        bool disband, leave, accept, hay, kickOnMember;
    } cases[] = {
        {"stranger viewing", 10, 0, 0, TeamDetailPanel::VIEWING, false, false, false, false, false},
        {"invited player", 10, 0, 0, TeamDetailPanel::INVITED, false, false, true, false, false},
        {"member", 21, 4, 0, TeamDetailPanel::VIEWING, false, true, false, true, false},
        {"leader from an invitation row", 20, 4, 4, TeamDetailPanel::INVITED, true, false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.who);
        // The viewer has to be in place before the reply is handled, because the buttons are
        // worked out from the player's id and team values and not from the requested mode alone.
        gm->player->id = c.me;
        gm->player->teamID = c.myTeam;
        gm->player->teamAdmin = c.myAdmin;
        p->Load(4, c.asked);
        ASSERT_TRUE(lastUrl().contains("player-teams.php?a=getTeam&id=4&")) << lastUrl().toStdString();
        // The reply carries hay for all four viewers, yet the gauge is expected for the two with
        // team 4. This shows that membership decides it and not the presence of the key.
        http().replyMatching("getTeam", team(R"(,"hay":"40")"));
        ASSERT_TRUE(p->isVisible());
        // The last row asks for INVITED but leads team 4, so leadership wins over the requested
        // mode and the accept button stays away.
        EXPECT_EQ(p->mode(), c.disband ? TeamDetailPanel::ADMIN : c.asked);
        EXPECT_EQ(p->btnDisband(), c.disband);
        EXPECT_EQ(p->btnLeave(), c.leave);
        EXPECT_EQ(p->btnAccept(), c.accept);
        EXPECT_EQ(p->btnDecline(), c.accept);
        EXPECT_EQ(p->goldenHayShown(), c.hay);
        ASSERT_EQ(p->memberRows().size(), 2);
        EXPECT_TRUE(member(0)->teamLeader());
        EXPECT_FALSE(member(0)->kickButton()); // never on a leader
        EXPECT_FALSE(member(1)->teamLeader());
        EXPECT_EQ(member(1)->kickButton(), c.kickOnMember);
        EXPECT_EQ(member(1)->playerWins(), "2 WINS");
    }
    // The count in the reply is written to the player, not just to the gauge.
    EXPECT_EQ(gm->player->goldenHay, 40);
    // Both ranks are "0" in the team reply, which means unranked: the rank line is left out on the
    // left and the right text is empty.
    EXPECT_EQ(p->teamStatsLeft(), "Weekly Wins: 7");
    EXPECT_EQ(p->teamStatsRight(), "");
    EXPECT_TRUE(p->rtIcon()->bannerShown());
    EXPECT_EQ(p->rtIcon()->teamText(), "SS");
    EXPECT_TRUE(p->rtIcon()->lightText()); // white tag

    // Ranked teams show their places.
    p->Load(4, TeamDetailPanel::VIEWING);
    http().replyMatching("getTeam", R"({"teamid":"4","tww":"12","twr":"2","tlr":"3"})");
    // Rank 2 turns into "2nd" and last week's 3 into "3rd". The line break and the space at the
    // end of the right text are part of the expected value.
    EXPECT_EQ(p->teamStatsLeft(), "Weekly Wins: 12\nWeekly Rank: 2nd");
    EXPECT_EQ(p->teamStatsRight(), "Last Week: 3rd\n ");

    // An answer without a team closes the panel.
    p->Load(99, TeamDetailPanel::VIEWING);
    // The reply has a message but no "teamid", and that is enough for the panel to close.
    http().replyMatching("getTeam", R"({"message":"No such team"})");
    EXPECT_FALSE(p->isVisible());
}

TEST_F(TeamPanelTest, LeaderActionsAreRefusedToOthersAsTheServerSaysAndConfirmedForTheLeader)
{
    TeamDetailPanel *p = TeamDetailPanel::instance();
    gm->player->id = 21;
    gm->player->teamID = 4;
    p->Load(4, TeamDetailPanel::VIEWING);
    http().replyMatching("getTeam", team());
    // The load has already sent a request, so the count is taken here and compared after the click
    // instead of expecting zero.
    const size_t before = http().sent().size();
    p->ClickDisband(); // a member has no disband button and no such action
    EXPECT_EQ(http().sent().size(), before);
    EXPECT_EQ(shownMessage(), "");

    // A member forcing a removal anyway: the server's refusal reaches the player, nothing changes.
    p->ClickKickPlayer(20);
    // The question appears for a member as well, since the answer to who may remove players comes
    // from the server. The request leaves after the confirmation, with the team as id and the
    // player as uid.
    EXPECT_EQ(shownMessage(), "Are you sure you wish to remove this player from your racing team?");
    yes();
    ASSERT_TRUE(lastUrl().contains("a=kickTeamPlayer&id=4&uid=20&")) << lastUrl().toStdString();
    http().replyMatching("kickTeamPlayer", R"({"message":"Only the team's leader can do that."})");
    EXPECT_EQ(shownMessage(), "Only the team's leader can do that.");
    // Dismisses the refusal so that the dialog is free for the confirmations below.
    yes();
    EXPECT_TRUE(p->isVisible());
    // The single getTeam is the opening load; a refused removal must not trigger a reload.
    EXPECT_EQ(sentTo("a=getTeam"), 1);

    // The leader removes the member: the team reloads.
    gm->player->id = 20;
    gm->player->teamAdmin = 4;
    p->Load(4, TeamDetailPanel::VIEWING);
    http().replyMatching("getTeam", team());
    // Goes through the button on the row instead of the panel's method, and ends in the same
    // confirmation and the same request.
    member(1)->ClickKick();
    yes();
    http().replyMatching("kickTeamPlayer", R"({"success":"1"})");
    // Three loads in total: the member's view, the leader's view and the reload that follows the
    // successful removal.
    EXPECT_EQ(sentTo("a=getTeam"), 3);

    // Disbanding clears the leader's team and reopens the own profile.
    p->ClickDisband();
    EXPECT_EQ(shownMessage(), "Are you sure you wish to disband this team?");
    yes();
    http().replyMatching("disbandTeam", R"({"success":"1"})");
    // Both values have to be cleared together. A leftover teamAdmin would keep marking the player
    // as leader of a team that no longer exists.
    EXPECT_EQ(gm->player->teamID, 0);
    EXPECT_EQ(gm->player->teamAdmin, 0);
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(lastUrl().contains("get-user.php?u=20&")) << lastUrl().toStdString();
}

TEST_F(TeamPanelTest, LogRowsReadOldestFirstAndTheEntryFollowsTheAnswer)
{
    TeamDetailPanel *p = TeamDetailPanel::instance();
    gm->player->teamID = 4;
    p->Load(4, TeamDetailPanel::VIEWING);
    // Entry 0 is the newer one (time 2000) and entry 1 the older (time 1000). The second name is
    // deliberately an object, to check that a value of the wrong type doesn't break the row.
    http().replyMatching("getTeam", team(R"(,"tlcount":"2","tl0luid":"21","tl0lname":"Member","tl0ltime":"2000","tl0lmsg":"newest",)"
                                         R"("tl1luid":"20","tl1lname":{"x":1},"tl1ltime":"1000","tl1lmsg":"oldest")"));
    ASSERT_EQ(p->logRows().size(), 2);
    ASSERT_EQ(p->teamLog.size(), 2u);
    // The order is turned round on reading: "tl1" lands at index 0 and "tl0" at index 1, so the
    // newest line is at the bottom of the list.
    EXPECT_EQ(p->teamLog[0].msg, "oldest");
    EXPECT_EQ(p->teamLog[0].uname, ""); // not a JSON string
    EXPECT_EQ(p->teamLog[1].uname, "Member");
    // The name is wrapped in link and colour markup, so the check covers the closing tags and the
    // message that follows them.
    EXPECT_TRUE(static_cast<TeamChatListItem *>(p->logRows()[1])->chatBody().contains("Member</link></color> newest"));
    EXPECT_TRUE(p->chatEntryShown());

    // "tlcount" without entries leaves the entry as it was; "tlother" hides it.
    p->ShowTeamChatLog(Json::parse(R"({"tlother":"1"})"));
    EXPECT_FALSE(p->chatEntryShown());
    p->ShowTeamChatLog(Json::parse(R"({"tlcount":"0"})"));
    EXPECT_FALSE(p->chatEntryShown());
    p->ShowTeamChatLog(Json::parse(R"({})"));
    // With neither key present the entry comes back, so hiding it through "tlother" does not
    // outlast the next ordinary answer.
    EXPECT_TRUE(p->chatEntryShown());

    // Blank text is never sent; a send locks the entry for 3.5 s.
    p->setChatText("   ");
    p->ClickSendChat();
    EXPECT_EQ(sentTo("sendTeamMessage"), 0);
    p->setChatText("go team");
    p->ClickSendChat();
    ASSERT_TRUE(lastUrl().contains("a=sendTeamMessage&id=4&"));
    // The text travels in the request body, percent-encoded, so the space becomes %20. The entry
    // is emptied as soon as the message is sent, without waiting for a reply.
    EXPECT_EQ(lastBody(), "msg=go%20team");
    EXPECT_EQ(p->chatText(), "");
    EXPECT_TRUE(p->chatEntryLocked());
    p->setChatText("again");
    p->OnEnterSend();
    // The count stays at 1 because Enter is ignored while the lock runs. "again" remains in the
    // entry, and the EndInput call below depends on that to have something to send.
    EXPECT_EQ(sentTo("sendTeamMessage"), 1);
    // Just past the 3.5 s lock. The tween clock is moved by hand, so no real time passes.
    Tweens::instance().advance(3.6);
    EXPECT_FALSE(p->chatEntryLocked());
    p->EndInput(true); // the keyboard's done sends without a lock
    EXPECT_EQ(sentTo("sendTeamMessage"), 2);
    EXPECT_FALSE(p->chatEntryLocked());
}

TEST_F(TeamPanelTest, HayGaugeAndHaystackSearch)
{
    TeamDetailPanel *p = TeamDetailPanel::instance();
    NavRecorder nav;
    // Registers the target with the recorder, so that the openings and their arguments can be read
    // back below.
    nav.add("Haystack");
    gm->player->teamID = 4;
    p->Load(4, TeamDetailPanel::VIEWING);
    http().replyMatching("getTeam", team(R"(,"hay":"40")"));
    // The gauge is measured against 100 hay: 40 gives 0.4, with the plain number as text and a
    // dimmed haystack.
    EXPECT_DOUBLE_EQ(p->hayProgress(), 0.4);
    EXPECT_EQ(p->hayProgressText(), "40");
    EXPECT_DOUBLE_EQ(p->haystackBrightness(), 0.2);
    p->ClickSearchHaystack(); // not enough hay: nothing
    EXPECT_EQ(shownMessage(), "");

    gm->player->goldenHay = 130;
    // Writing goldenHay directly skips the reply handling, so the gauge is refreshed by hand. 130
    // would be 1.3 but progress is capped at 1, and the text changes to "READY".
    p->ShowHay();
    EXPECT_DOUBLE_EQ(p->hayProgress(), 1);
    EXPECT_EQ(p->hayProgressText(), "READY");
    EXPECT_DOUBLE_EQ(p->haystackBrightness(), 1);

    // Ordinary players search for a horseshoe.
    p->ClickSearchHaystack();
    EXPECT_EQ(shownMessage(), "Turn 100 Dizaza Zov into a Dizaza Zovstack");
    EXPECT_TRUE(GameMessage::instance()->closeButtonShown());
    // Without hardcore, the first button goes straight to slot 2. For hardcore players below, the
    // same button is "Saddle" and asks for slot 1.
    yes();
    ASSERT_TRUE(lastUrl().contains("search-haystack.php?slot=2&")) << lastUrl().toStdString();
    http().replyMatching("search-haystack.php", R"({"success":"1","hay":"30","itm0eid":"77","itm0id":"105","itm0type":"2",)"
                                                R"("itm0level":"3","itm0cond":"100","itm0hs":"1"})");
    // The new count is taken from the reply: 130 less the 100 spent leaves 30. The won item also
    // joins the player's items, and its equip id is passed on when the haystack opens.
    EXPECT_EQ(gm->player->goldenHay, 30);
    EXPECT_EQ(p->hayProgressText(), "30");
    ASSERT_EQ(gm->player->items.size(), 1u);
    EXPECT_EQ(gm->player->items[0]->equipItemID, 77);
    ASSERT_NE(nav.last("Haystack"), nullptr);
    EXPECT_EQ(nav.last("Haystack")->args.extra.value("equip").toLongLong(), 77);

    // Hardcore players choose; a refusal changes only the hay.
    gm->player->hardcore = 1;
    // Exactly 100 is already enough, so the boundary itself counts as ready.
    gm->player->goldenHay = 100;
    p->ClickSearchHaystack();
    EXPECT_EQ(GameMessage::instance()->button1Text(), "Saddle");
    EXPECT_EQ(GameMessage::instance()->button2Text(), "Shoe");
    yes();
    ASSERT_TRUE(lastUrl().contains("search-haystack.php?slot=1&"));
    http().replyMatching("search-haystack.php", R"({"hay":"100","message":"Not today"})");
    // Without "success" no item is added and the haystack is not opened again; both counts are
    // still those of the first search.
    EXPECT_EQ(gm->player->items.size(), 1u);
    EXPECT_EQ(nav.count("Haystack"), 1);
}

TEST_F(TeamPanelTest, InvitationsDesignerAndCreation)
{
    TeamAdminPanel *a = TeamAdminPanel::instance();
    a->Init();
    ASSERT_TRUE(lastUrl().contains("player-teams.php?a=getInvites&"));
    // The second invitation has no tag, yet it still gets its row.
    http().replyMatching("getInvites", R"({"ivt0teamid":"4","ivt0tname":"Silver Spurs","ivt0ttag":"SS","ivt1teamid":"9","ivt1tname":"Gold"})");
    ASSERT_EQ(a->inviteRows().size(), 2);
    EXPECT_FALSE(a->noInvites());
    EXPECT_TRUE(a->isVisible());

    // A row opens the team to answer; declining drops the invitation.
    static_cast<TeamInviteListItem *>(a->inviteRows()[0])->Click();
    http().replyMatching("getTeam", team());
    TeamDetailPanel *p = TeamDetailPanel::instance();
    // The accept button proves that the row opened the team in the invited mode, as player 10
    // belongs to no team yet.
    EXPECT_TRUE(p->btnAccept());
    p->ClickDecline();
    ASSERT_TRUE(lastUrl().contains("a=declineInvite&id=4&"));
    http().replyMatching("declineInvite", R"({"success":"1"})");
    EXPECT_FALSE(p->isVisible());
    // No second getInvites is answered here, so the row must have been removed locally once the
    // decline succeeded. Team 9 moves up to index 0.
    ASSERT_EQ(a->inviteRows().size(), 1);
    EXPECT_EQ(a->invites[0]->teamID, 9);

    // The designer: the tag turns to capitals at once, on the badge too.
    a->InitTeamDesigner();
    EXPECT_TRUE(a->designerShown());
    a->setTeamName("Night Riders");
    a->setTeamTag("nr1");
    EXPECT_EQ(a->teamTag(), "NR1");
    EXPECT_EQ(a->rtIcon()->teamText(), "NR1");
    a->textColor()->setColor(QColor(0x10, 0x20, 0x30));
    a->bannerColor()->setColor(QColor(0xFF, 0xEE, 0x00));
    EXPECT_EQ(a->rtIcon()->bannerColor(), QColor(0xFF, 0xEE, 0x00));
    EXPECT_FALSE(a->rtIcon()->lightText());
    a->ConfirmCreate();
    // Creating a team costs a token, so ConfirmCreate first asks and shows the balance. The
    // createTeam request is sent after yes().
    EXPECT_EQ(GameMessage::instance()->header(), "Use Token?");
    EXPECT_TRUE(GameMessage::instance()->cashDisplayShown());
    yes();
    ASSERT_TRUE(lastUrl().contains("player-teams.php?a=createTeam&"));
    // Colours are sent as decimal 0xRRGGBB. The text colour is 0x102030 = 16*65536 + 32*256 + 48 =
    // 1056816, and the banner 0xFFEE00 = 255*65536 + 238*256 = 16772608.
    EXPECT_EQ(lastBody(), "tname=Night%20Riders&ttag=NR1&tdesc=&tcol1=1056816&tcol2=16772608");
    http().replyMatching("createTeam", R"({"success":"57"})");
    // "success" carries the new team's id and not a mere flag. It is stored as both team and admin
    // value, which makes the creator the leader at once.
    EXPECT_EQ(gm->player->teamID, 57);
    EXPECT_EQ(gm->player->teamAdmin, 57);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(lastUrl().contains("get-user.php?u=10&"));

    // The profile's invite control sends for the led team.
    Navigator::instance()->open("TeamInvite", [] {
        // The id is the invited player and "team" the inviting one; they arrive in the URL as uid
        // and id, in that order of meaning. The lambda is called on the spot, because the extra
        // value has to be inserted before the arguments are passed.
        NavArgs n = NavArgs::Id(33);
        n.extra.insert("team", 57);
        return n;
    }());
    EXPECT_TRUE(lastUrl().contains("a=invitePlayer&id=57&uid=33&")) << lastUrl().toStdString();
}

using RankingTest = TeamsFixture;

TEST_F(RankingTest, StatsTextsAreRankedByTheirMatchingPieces)
{
    // The text is cut into pieces at the line breaks, and pieces without the wanted event are
    // skipped without using up a rank. Bob is therefore second although he is in the fourth piece.
    // The input also has two spaces before an id and a " - " inside a name, neither of which may
    // upset the split between name and score.
    const auto rows = HallOfFlamePanel::ParseStatsText(
        R"(junk<br><a href="event:ViewUser 7">Ann</a> - $1,200<br><a href="event:ViewHorse 9">Star</a> - $5<br><a href="event:ViewUser  12">Bob - Jr</a> - $900)",
        "ViewUser");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].linkID, 7);
    EXPECT_EQ(rows[0].name, "Ann");
    EXPECT_EQ(rows[0].score, "$1,200");
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[1].linkID, 12);
    EXPECT_EQ(rows[1].name, "Bob - Jr");
    EXPECT_EQ(rows[1].score, "$900");
}

TEST_F(RankingTest, EachRankingReadsItsListAndOpensItsTarget)
{
    HallOfFlamePanel *h = HallOfFlamePanel::instance();
    NavRecorder nav;
    nav.add(QStringList {"PlayerProfile", "RunnerDetail", "TeamDetailPanel", "MapPanel"});
    h->Init();
    // Three replies feed eleven rankings. Ids run from 1 to 11 and the names and scores differ
    // too, so a ranking that reads a neighbour's keys fails visibly.
    const QByteArray stats = R"({"tp":"<a href=\"event:ViewUser 1\">P</a> - $1","tfb":"<a href=\"event:ViewUser 2\">F</a> - $2",)"
                             R"("th":"<a href=\"event:ViewHorse 3\">H</a> - $3","that":"<a href=\"event:ViewHorse 4\">A</a> - $4"})";
    const QByteArray hof = R"({"hofsr1":"1","hofssc1":"55","hofsu1":"S","hofsuid1":"5","hofrcr1":"1","hofrcsc1":"3","hofrcu1":"R","hofrcuid1":"6",)"
                           R"("hofhr1":"1","hofhsc1":"9","hofhu1":"C","hofhuid1":"7"})";
    const QByteArray ext = R"({"evoc1":"1","evovp1":"$8","evocn1":"E","evocid1":"8","evoac1":"1","evoavp1":"$9","evoacn1":"L","evoacid1":"9",)"
                           R"("evop1":"1","evopch1":"$10","evopnm1":"V","evopid1":"10","team1":"1","teamww1":"11","teamnm1":"T","teamid1":"11",)"
                           R"("team2":"2","teamww2":"4","teamnm2":"U","teamid2":"12"})";
    struct Case
    {
        // Toggle to click, script that should supply the data, and panel that a click on the first
        // row should open.
        const char *toggle, *script, *panel;
        qint64 id;
        const char *name, *score;
    } cases[] = {
        {"TopPlayers", "get-stats.php", "PlayerProfile", 1, "P", "$1"},
        {"TopFriends", "get-stats.php", "PlayerProfile", 2, "F", "$2"},
        {"TopCurrentHorses", "get-stats.php", "RunnerDetail", 3, "H", "$3"},
        {"TopAllTimeHorses", "get-stats.php", "RunnerDetail", 4, "A", "$4"},
        {"Score", "get-hof-scores.php", "PlayerProfile", 5, "S", "55"},
        {"RaceOfChampions", "get-hof-scores.php", "PlayerProfile", 6, "R", "3"},
        {"Hardcore", "get-hof-scores.php", "PlayerProfile", 7, "C", "9"},
        {"TopCurrentEvo", "get-ext-stats.php", "RunnerDetail", 8, "E", "$8"},
        {"TopAllTimeEvo", "get-ext-stats.php", "RunnerDetail", 9, "L", "$9"},
        {"TopEvoPlayer", "get-ext-stats.php", "PlayerProfile", 10, "V", "$10"},
        {"TopCurrentTeam", "get-ext-stats.php", "TeamDetailPanel", 11, "T", "11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.toggle);
        h->ClickTypeToggle(c.toggle);
        // Rows that share a script stand together in the table. The first one sends the request
        // and the rest are filled from the reply already held, so nothing is pending for them.
        if (http().pendingCount() > 0) {
            const QString script = c.script;
            http().replyMatching(script, script == "get-stats.php" ? stats : script == "get-hof-scores.php" ? hof : ext);
        }
        ASSERT_GE(h->rows().size(), 1);
        auto *row = static_cast<ScoreListItem *>(h->rows()[0]);
        EXPECT_EQ(row->rankTxt(), "1");
        EXPECT_EQ(row->nameTxt(), c.name);
        EXPECT_EQ(row->scoreTxt(), c.score);
        row->Click();
        ASSERT_NE(nav.last(c.panel), nullptr);
        EXPECT_EQ(nav.last(c.panel)->args.id, c.id);
    }
    // Each source was fetched once; the team row opens the team for viewing.
    EXPECT_EQ(sentTo("get-stats.php"), 1);
    EXPECT_EQ(sentTo("get-hof-scores.php"), 1);
    EXPECT_EQ(sentTo("get-ext-stats.php"), 1);
    EXPECT_EQ(nav.last("TeamDetailPanel")->args.mode, TeamDetailPanel::VIEWING);
    // The last case left the team ranking open, and its reply holds two teams.
    EXPECT_EQ(h->rows().size(), 2);

    // Closing opens the map; a new opening fetches again.
    h->Close();
    EXPECT_EQ(nav.count("MapPanel"), 1);
    h->Init();
    // Opening starts without rows and without the earlier replies, so "Score" has to fetch again.
    // "Hardcore" then reuses that reply, which brings the total to 2 and not 3.
    EXPECT_TRUE(h->rows().isEmpty());
    h->ClickTypeToggle("Score");
    http().replyMatching("get-hof-scores.php", hof);
    h->ClickTypeToggle("Hardcore");
    EXPECT_EQ(sentTo("get-hof-scores.php"), 2);
}

using AchievementTest = TeamsFixture;

TEST_F(AchievementTest, LevelRowsColoursAndLockedTexts)
{
    // Level picks the title and the medal colour, type the wording, and required the number still
    // missing. With -10 the goal is met but the award isn't there, so the row stays locked and
    // says "Unlocked" without a date. Level 7 and type 9 are out of range and give empty texts and
    // white.
    struct Case
    {
        bool locked;
        int level, type, required;
        const char *title, *detail, *color;
    } cases[] = {
        {true, 1, 1, 40, "<sprite=0>Amateur", "Unlocked with 40 more wins", "#cf9a3a"},
        {true, 2, 2, 3, "<sprite=0>Pro", "Unlocked with 3 more trainings", "#d0fff6"},
        {true, 3, 3, 1, "<sprite=0>Expert", "Unlocked with 1 more breedings", "#ffeb36"},
        {true, 1, 4, -10, "<sprite=0>Amateur", "Unlocked", "#cf9a3a"},
        {false, 3, 4, 900, "Expert", "Unlocked on Monday, January 5, 2026", "#ffeb36"},
        {true, 7, 9, 5, "<sprite=0>", "", "#ffffff"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.detail);
        AchieveLevelListItem row;
        // The time is midnight UTC, so the expected date holds in every time zone only if the row
        // formats it in UTC; local time west of Greenwich would give January 4.
        row.init(c.locked, c.level, c.type, c.required, 1767571200); // 2026-01-05 UTC
        EXPECT_EQ(row.title(), c.title);
        EXPECT_EQ(row.detail(), c.detail);
        EXPECT_EQ(row.medalColor().name(), c.color);
    }
}

TEST_F(AchievementTest, ProfileTabUnlocksByCodeAndShowsAtMostTwentyTrophies)
{
    PlayerProfile *profile = PlayerProfile::instance();
    // Id 0 opens the player's own profile, which is why the achievements request below asks for
    // u=10.
    profile->Init(0);
    http().replyMatching("get-user.php", R"({"uid":"10","uname":"Me"})");
    profile->ClickSideTab(PlayerProfile::Achievements);
    ASSERT_TRUE(lastUrl().contains("get-ach.php?u=10&"));
    // The "icon" value doubles as the award code. Entry 1 with code 3 unlocks a level row, and
    // neither of the first two entries shows up among the trophies.
    QByteArray body = R"({"achwins":"60","achtrainings":"20","achbreedings":"0","achbrushings":"0",)"
                      R"("ach0title":"t","ach0icon":"19","ach0date":"1","ach0text":"ignored",)"
                      R"("ach1title":"t","ach1icon":"3","ach1date":"1767571200","ach1text":"trainer")";
    // Adds entries 2 to 23, which is 22 trophies and so more than the tab keeps. The object is
    // closed when the reply is sent.
    for (int i = 2; i < 24; ++i)
        body += ",\"ach" + QByteArray::number(i) + "title\":\"t\",\"ach" + QByteArray::number(i) + "icon\":\"9\",\"ach"
            + QByteArray::number(i) + "date\":\"1767571200\",\"ach" + QByteArray::number(i) + "text\":\"Cup " + QByteArray::number(i) + "\"";
    http().replyMatching("get-ach.php", body + "}");
    EXPECT_TRUE(profile->achievementsShown());
    // Four kinds with three levels each, grouped by kind: index 0 is the first level for wins, 3
    // the first for trainings and 4 the second for trainings.
    ASSERT_EQ(profile->levelRows().size(), 12);
    auto *amateurWins = static_cast<AchieveLevelListItem *>(profile->levelRows()[0]);
    EXPECT_TRUE(amateurWins->locked());
    EXPECT_EQ(amateurWins->detail(), "Unlocked"); // 60 of 50, but no award code 15
    auto *amateurTrainer = static_cast<AchieveLevelListItem *>(profile->levelRows()[3]);
    EXPECT_FALSE(amateurTrainer->locked());
    EXPECT_EQ(amateurTrainer->detail(), "Unlocked on Monday, January 5, 2026");
    // 20 trainings are done and 180 are missing, so this level needs 200.
    EXPECT_EQ(static_cast<AchieveLevelListItem *>(profile->levelRows()[4])->detail(), "Unlocked with 180 more trainings");
    ASSERT_EQ(profile->trophyRows().size(), PlayerProfile::kMaxTrophies);
    auto *first = static_cast<TrophyListItem *>(profile->trophyRows()[0]);
    // The list starts with entry 2, since the entries before it are award codes and not trophies.
    EXPECT_EQ(first->detail(), "Cup 2\nMonday, January 5, 2026");
    EXPECT_EQ(first->iconColor().name(), "#d0fff6");
}

TEST_F(AchievementTest, AwardCardHoldsTheQueueAndHandsBackWhenClosed)
{
    Achievement *card = Achievement::instance();
    // The third argument is an award code. It sends the message to the card instead of the
    // ordinary dialog.
    GameMessage::AddMessage("You have earned the Race of Champions", {}, "35");
    ASSERT_TRUE(card->isVisible());
    EXPECT_FALSE(GameMessage::instance()->isVisible());
    EXPECT_EQ(card->title(), "Congratulations you have won\u00a0the");
    EXPECT_EQ(card->footer(), "Race of Champions");
    EXPECT_EQ(card->medal(), 6);

    // The shine runs down, then up, each with a fresh duration of 1 to 4 s.
    EXPECT_TRUE(Tweens::instance().isRunning(Achievement::kShineKey));
    EXPECT_TRUE(card->shineGoingDown());
    // The duration is picked at random, so the test reads it and works with that value. The
    // location starts at the full duration and runs towards zero.
    const float d = card->shineSeconds();
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 4);
    EXPECT_NEAR(card->shineLocation(), d, 0.01);
    // A step slightly longer than the run makes sure that the end is reached despite float
    // rounding, so the direction flips.
    Tweens::instance().advance(d + 0.001f);
    EXPECT_FALSE(card->shineGoingDown());

    // Messages wait while the card shows, awards included; closing shows the next one.
    GameMessage::AddMessage("You have earned the Pro Racer Achievement", {}, "33");
    GameMessage::AddMessage("Your horse is hungry");
    EXPECT_FALSE(GameMessage::instance()->isVisible());
    EXPECT_EQ(card->footer(), "Race of Champions");
    card->Close();
    // Close takes the next entry from the shared queue in order: the second award reuses the card,
    // and the plain message has to wait until that one is closed too.
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(card->title(), "Congratulations you have earned\u00a0the");
    EXPECT_EQ(card->footer(), "Pro Racer Achievement");
    EXPECT_EQ(card->medalColor().name(), "#d0fff6");
    card->Close();
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(Tweens::instance().isRunning(Achievement::kShineKey));
    EXPECT_EQ(shownMessage(), "Your horse is hungry");

    // Code "1" names the award from the body.
    yes();
    // The dialog was dismissed just before, so nothing is ahead of this award and it shows at
    // once.
    GameMessage::AddMessage("You have earned the Golden Horseshoe for your stable!", {}, "1");
    // The name is cut out of the sentence: the lead-in up to "the" and the tail from "for your
    // stable!" are dropped.
    EXPECT_EQ(card->footer(), "Golden Horseshoe");
    EXPECT_EQ(card->medal(), 5);
}
