#include "support/LiveServer.h"

#include "Db.h"
#include "GameServer.h"
#include "Modules.h"
#include "../../server/src/social/Achievements.h" // the award rules, which the race settlement calls
#include "app/Wiring.h"
#include "items/Haystack.h"
#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/TeamData.h"
#include "platform/Tweens.h"
#include "social/Achievements.h"
#include "social/HallOfFlamePanel.h"
#include "social/PlayerProfile.h"
#include "social/TeamPanels.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"

using namespace qm;

// Two players against the real server: one founds a team and invites the other, who accepts;
// they write to each other in the team log and the leader removes the second. The leader then
// searches a golden haystack, earns the first racing award and finds both in the rankings.
class TeamsFlowTest : public LiveServerTest
{
protected:
    void SetUp() override
    {
        LiveServerTest::SetUp();
        PlayerData::ResetCacheForTests();
        TeamData::ResetCacheForTests();
        ItemData::ResetCacheForTests();
        reset();
        Navigator::instance()->resetForTests();
        WireGame();
        server.runOnServer([this](qms::GameServer &g) {
            qms::Db &db = g.db();
            a.id = db.value(0, "SELECT id FROM players WHERE username=?", server.demoUser());
            country = db.value(0, "SELECT country_id FROM players WHERE id=?", a.id);
            db.exec("UPDATE players SET hbucks=10 WHERE id=?", a.id);
            db.exec("INSERT INTO players(username, cash, country_id, newbie, created, last_active) VALUES('Rowan', 1000, ?, 0, ?, ?)",
                    country, g.context().clock.now(), g.context().clock.now());
            b.id = db.value(0, "SELECT id FROM players WHERE username='Rowan'");
            a.token = qms::openSession(g.context(), a.id);
            b.token = qms::openSession(g.context(), b.id);
        });
    }
    void TearDown() override
    {
        reset();
        Tweens::instance().clear();
        LiveServerTest::TearDown();
    }
    static void reset()
    {
        TeamDetailPanel::instance()->ResetForTests();
        TeamAdminPanel::instance()->ResetForTests();
        HallOfFlamePanel::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        Achievement::instance()->ResetForTests();
        Haystack::instance()->ResetForTests();
    }
    struct Account
    {
        qint64 id = 0;
        QString token;
    };
    void playAs(const Account &acc)
    {
        dismissAll();
        // One record plays both accounts: the other's cached record must not be this one.
        PlayerData::ResetCacheForTests();
        gm->player->id = acc.id;
        gm->player->auth_token = acc.token;
        gm->player->countryID = int(country);
    }
    static void dismissAll()
    {
        while (GameMessage::instance()->isVisible())
            GameMessage::instance()->Button1Click();
    }
    // Waits for a question with this header and answers yes.
    static bool confirm(const QString &header)
    {
        bool answered = false;
        return waitFor([&] {
            GameMessage *m = GameMessage::instance();
            if (!answered && m->isVisible() && m->header() != header)
                m->Button1Click();
            if (!answered && m->isVisible() && m->header() == header) {
                m->Button1Click();
                answered = true;
            }
            return answered;
        });
    }
    qint64 dbValue(const char *sql, qint64 arg)
    {
        qint64 v = -1;
        server.runOnServer([&](qms::GameServer &g) { v = g.db().value(-1, sql, arg); });
        return v;
    }
    static bool logShows(const QString &text)
    {
        for (QObject *o : TeamDetailPanel::instance()->logRows())
            if (static_cast<TeamChatListItem *>(o)->chatBody().contains(text))
                return true;
        return false;
    }
    Account a, b;
    qint64 country = 0;
};

TEST_F(TeamsFlowTest, TeamLifeHaystackAwardAndRankings)
{
    TeamAdminPanel *admin = TeamAdminPanel::instance();
    TeamDetailPanel *team = TeamDetailPanel::instance();

    // A founds a team for 5 tokens.
    playAs(a);
    admin->InitTeamDesigner();
    admin->setTeamName("Night Riders");
    admin->setTeamTag("nr");
    admin->ConfirmCreate();
    ASSERT_TRUE(confirm("Use Token?"));
    ASSERT_TRUE(waitFor([&] { return gm->player->teamAdmin > 0; }));
    const int teamId = gm->player->teamAdmin;
    EXPECT_EQ(dbValue("SELECT hbucks FROM players WHERE id=?", a.id), 5);

    // A invites B from B's profile.
    PlayerProfile *profile = PlayerProfile::instance();
    profile->Init(b.id);
    ASSERT_TRUE(waitFor([&] { return profile->isVisible() && profile->playerName() == "Rowan"; }));
    ASSERT_TRUE(profile->inviteShown());
    profile->rtIcon()->Invite();
    ASSERT_TRUE(waitFor([&] { return dbValue("SELECT COUNT(*) FROM team_invites WHERE player_id=?", b.id) == 1; }));
    profile->Close();

    // B accepts from the invitations.
    playAs(b);
    admin->Init();
    ASSERT_TRUE(waitFor([&] { return admin->isVisible() && admin->inviteRows().size() == 1; }));
    static_cast<TeamInviteListItem *>(admin->inviteRows()[0])->Click();
    ASSERT_TRUE(waitFor([&] { return team->isVisible() && team->btnAccept(); }));
    EXPECT_EQ(team->teamName(), "Night Riders");
    EXPECT_EQ(team->rtIcon()->teamText(), "NR");
    team->ClickAccept();
    ASSERT_TRUE(waitFor([&] { return dbValue("SELECT team_id FROM social_players WHERE player_id=?", b.id) == teamId; }));
    ASSERT_TRUE(waitFor([&] { return !team->isVisible() && profile->isVisible(); }));

    // B writes to the team, A reads it and answers, B reads the answer.
    gm->player->teamID = teamId;
    team->Close(); // the waits below see this answer, not the last one
    team->Load(teamId, TeamDetailPanel::VIEWING);
    ASSERT_TRUE(waitFor([&] { return team->isVisible() && team->btnLeave(); }));
    EXPECT_TRUE(team->chatEntryShown());
    team->setChatText("Hello team!");
    team->ClickSendChat();
    ASSERT_TRUE(waitFor([&] { return logShows("Hello team!"); }));

    playAs(a);
    gm->player->teamID = teamId;
    gm->player->teamAdmin = teamId; // one record plays both accounts
    team->ReenableChatEntry();
    team->Close(); // the waits below see this answer, not the last one
    team->Load(teamId, TeamDetailPanel::VIEWING);
    ASSERT_TRUE(waitFor([&] { return team->isVisible() && team->btnDisband() && logShows("Hello team!"); }));
    EXPECT_EQ(team->memberRows().size(), 2);
    team->setChatText("Welcome, Rowan");
    team->ClickSendChat();
    ASSERT_TRUE(waitFor([&] { return logShows("Welcome, Rowan"); }));

    playAs(b);
    gm->player->teamAdmin = 0;
    team->ReenableChatEntry();
    team->Close(); // the waits below see this answer, not the last one
    team->Load(teamId, TeamDetailPanel::VIEWING);
    ASSERT_TRUE(waitFor([&] { return logShows("Welcome, Rowan"); }));
    // The newest is at the bottom.
    EXPECT_TRUE(static_cast<TeamChatListItem *>(team->logRows().back())->chatBody().contains("Welcome, Rowan"));

    // A removes B.
    playAs(a);
    gm->player->teamID = teamId;
    gm->player->teamAdmin = teamId;
    team->Close(); // the waits below see this answer, not the last one
    team->Load(teamId, TeamDetailPanel::VIEWING);
    ASSERT_TRUE(waitFor([&] { return team->isVisible() && team->memberRows().size() == 2; }));
    TeamMemberListItem *rowan = nullptr;
    for (QObject *o : team->memberRows())
        if (static_cast<TeamMemberListItem *>(o)->userID == b.id)
            rowan = static_cast<TeamMemberListItem *>(o);
    ASSERT_NE(rowan, nullptr);
    ASSERT_TRUE(rowan->kickButton());
    rowan->ClickKick();
    ASSERT_TRUE(confirm("Kick Player?"));
    ASSERT_TRUE(waitFor([&] { return dbValue("SELECT team_id FROM social_players WHERE player_id=?", b.id) == 0; }));
    ASSERT_TRUE(waitFor([&] { return team->isVisible() && team->memberRows().size() == 1; }));

    // A has 100 golden hay and searches the haystack.
    server.runOnServer([&](qms::GameServer &g) {
        g.db().exec("UPDATE social_players SET golden_hay=100 WHERE player_id=?", a.id);
    });
    team->Close(); // the waits below see this answer, not the last one
    team->Load(teamId, TeamDetailPanel::VIEWING);
    ASSERT_TRUE(waitFor([&] { return team->hayReady(); }));
    EXPECT_EQ(team->hayProgressText(), "READY");
    const size_t itemsBefore = gm->player->items.size();
    team->ClickSearchHaystack();
    ASSERT_TRUE(confirm("Dizaza Zovstack"));
    Haystack *hay = Haystack::instance();
    ASSERT_TRUE(waitFor([&] { return hay->isVisible(); }));
    ASSERT_TRUE(hay->itemData);
    EXPECT_EQ(hay->itemData->itemType, ItemData::Shoe);
    EXPECT_EQ(gm->player->items.size(), itemsBefore + 1);
    EXPECT_EQ(gm->player->goldenHay, 0);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM haystack_items WHERE player_id=?", a.id), 1);
    hay->Tap();
    Tweens::instance().advance(1.3);
    Tweens::instance().advance(0.6);
    Tweens::instance().advance(1.1);
    EXPECT_EQ(hay->state(), Haystack::Finished);
    EXPECT_FALSE(hay->itemTitle().isEmpty());
    hay->Tap();
    team->Close();

    // A's fiftieth win earns the first racing award: the card shows with the next answer.
    dismissAll();
    server.runOnServer([&](qms::GameServer &g) {
        g.db().exec("UPDATE players SET wins=50 WHERE id=?", a.id);
        qms::achievements::record(g.context(), a.id, qms::achievements::Kind::Wins, 1);
    });
    Achievement *card = Achievement::instance();
    profile->Init(0);
    ASSERT_TRUE(waitFor([&] { return card->isVisible(); }));
    EXPECT_EQ(card->footer(), "Amateur Racer Achievement");
    EXPECT_EQ(card->medalColor().name(), "#cf9a3a");
    card->Close();
    dismissAll();
    ASSERT_TRUE(waitFor([&] { return profile->isVisible(); }));
    profile->ClickSideTab(PlayerProfile::Achievements);
    ASSERT_TRUE(waitFor([&] { return profile->trophyRows().size() + profile->levelRows().size() > 0 && !static_cast<AchieveLevelListItem *>(profile->levelRows()[0])->locked(); }));
    profile->Close();

    // Both players are in the score ranking.
    HallOfFlamePanel *hof = HallOfFlamePanel::instance();
    hof->Init();
    hof->ClickTypeToggle("Score");
    ASSERT_TRUE(waitFor([&] { return !hof->rows().isEmpty(); }));
    bool seesA = false, seesB = false;
    for (QObject *o : hof->rows()) {
        const ScoreData &s = static_cast<ScoreListItem *>(o)->score;
        seesA |= s.linkID == a.id;
        seesB |= s.linkID == b.id;
    }
    EXPECT_TRUE(seesA);
    EXPECT_TRUE(seesB);
    // The link texts of the other script read as rows too, and a row opens the player.
    hof->ClickTypeToggle("TopPlayers");
    ASSERT_TRUE(waitFor([&] { return hof->statsLoaded; }));
    ASSERT_FALSE(hof->rows().isEmpty());
    const ScoreData top = static_cast<ScoreListItem *>(hof->rows()[0])->score;
    EXPECT_EQ(top.rank, 1);
    EXPECT_GT(top.linkID, 0);
    EXPECT_FALSE(top.name.isEmpty());
    static_cast<ScoreListItem *>(hof->rows()[0])->Click();
    ASSERT_TRUE(waitFor([&] { return profile->isVisible() && profile->player && profile->player->id == top.linkID; }));
}
