/*
 * Plays a whole social visit with two accounts through one set of client panels. The fixture
 * creates the second player and opens a session for each in the database, and playAs swaps the
 * identity the client sends, so one process can take both sides in turn. The test's steps build on
 * each other: the friendship opens the way to the stables, and the horse found there is the one
 * brushed. Results are checked both on the panels and in the server's database.
 */
#include "support/LiveServer.h"

#include "Db.h"
#include "GameServer.h"
#include "Modules.h"
#include "app/Wiring.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "social/ChatPanel.h"
#include "social/ChatRows.h"
#include "social/FriendList.h"
#include "social/PlayerProfile.h"
#include "stable/BrushingPanel.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/Navigator.h"
#include "world/MapPanel.h"

using namespace qm;

// Two players in one country against the real server: they chat both ways, become friends, and
// one brushes the other's horse in the mini-game and is paid for it.
class SocialFlowTest : public LiveServerTest
{
protected:
    // The panels and caches outlive a test, so they are reset before WireGame connects them. The
    // accounts come last because they need the running server.
    void SetUp() override
    {
        LiveServerTest::SetUp();
        RunnerData::ResetCacheForTests();
        PlayerData::ResetCacheForTests();
        MapPanel::ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        ChatPanel::instance()->ResetForTests();
        FriendList::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        BrushingPanel::instance()->ResetForTests();
        Navigator::instance()->resetForTests();
        WireGame();
        server.runOnServer([this](qms::GameServer &g) {
            qms::Db &db = g.db();
            a.id = db.value(0, "SELECT id FROM players WHERE username=?", server.demoUser());
            // Read before the insert, because Rowan has to be put in the demo player's country for
            // the two to share a chat and a player list.
            country = db.value(0, "SELECT country_id FROM players WHERE id=?", a.id);
            db.exec("INSERT INTO players(username, cash, country_id, newbie, created, last_active) VALUES('Rowan', 1000, ?, 0, ?, ?)",
                    country, g.context().clock.now(), g.context().clock.now());
            b.id = db.value(0, "SELECT id FROM players WHERE username='Rowan'");
            // Sessions are opened directly on the server, so neither account has to go through the
            // login screen and playAs only needs to swap tokens.
            a.token = qms::openSession(g.context(), a.id);
            b.token = qms::openSession(g.context(), b.id);
        });
    }
    void TearDown() override
    {
        ChatPanel::instance()->ResetForTests();
        FriendList::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        BrushingPanel::instance()->ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        Tweens::instance().clear();
        // The brushing steps fix the clock. Without this, later tests in the process would run
        // with time standing still.
        Clock::useSystem();
        LiveServerTest::TearDown();
    }
    struct Account
    {
        qint64 id = 0;
        QString token;
    };
    // The client now plays as this account.
    void playAs(const Account &acc)
    {
        gm->player->id = acc.id;
        gm->player->auth_token = acc.token;
        gm->player->countryID = int(country);
        ChatPanel::instance()->ClearChat();
    }
    // Gives -1 when the query finds no row, a value that no count can have, so a missing row is
    // not mistaken for zero.
    qint64 dbValue(const char *sql, qint64 arg)
    {
        qint64 v = -1;
        server.runOnServer([&](qms::GameServer &g) { v = g.db().value(-1, sql, arg); });
        return v;
    }
    // Looks for a part of the line, not the whole, so callers can leave out whatever else the
    // row's body holds.
    bool chatShows(const QString &text)
    {
        for (QObject *o : ChatPanel::instance()->lineRows())
            if (static_cast<ChatListItem *>(o)->chatBody().contains(text))
                return true;
        return false;
    }

    Account a, b;
    qint64 country = 0;
};

TEST_F(SocialFlowTest, ChatBefriendVisitAndBrush)
{
    ChatPanel *chat = ChatPanel::instance();
    // A speaks; B reads it and answers; A reads the answer.
    playAs(a);
    chat->Init();
    // Lets the first fetch finish before a line is sent, so the wait that follows concerns the
    // sent message.
    ASSERT_TRUE(waitFor([&] { return !chat->chatHandler.gettingChat; }));
    chat->setInputText("Morning, Rowan!");
    chat->ClickSendChat();
    ASSERT_TRUE(waitFor([&] { return chatShows("Morning, Rowan!"); }));
    chat->Close();

    playAs(b);
    chat->Init();
    ASSERT_TRUE(waitFor([&] { return chatShows("Morning, Rowan!"); }));
    chat->ReenableChatEntry();
    chat->setInputText("Hello <b>neighbour</b>");
    chat->ClickSendChat();
    // Only the bare word is looked for, since the tags around it are shown in escaped form. The
    // exact form is checked later from A's side.
    ASSERT_TRUE(waitFor([&] { return chatShows("neighbour"); }));
    chat->Close();

    playAs(a);
    chat->Init();
    ASSERT_TRUE(waitFor([&] { return chatShows("neighbour"); }));
    // The player's markup arrives as text, never as a tag.
    EXPECT_TRUE(chatShows("&lt;b&gt;neighbour"));
    // Both are in the country's player list.
    ASSERT_TRUE(waitFor([&] { return chat->userRows().size() >= 2; }));
    chat->Close();

    // A asks B to be friends from B's profile.
    PlayerProfile *profile = PlayerProfile::instance();
    profile->Init(b.id);
    ASSERT_TRUE(waitFor([&] { return profile->isVisible() && profile->playerName() == "Rowan"; }));
    ASSERT_TRUE(profile->friendButtonShown());
    profile->FriendUser();
    // The stored request is the proof here; B's list below can show it only once it is in the
    // database.
    ASSERT_TRUE(waitFor([&] { return dbValue("SELECT COUNT(*) FROM friend_requests WHERE to_id=?", b.id) >= 1; }));
    profile->Close();

    // B accepts it in the friend list.
    playAs(b);
    FriendList *friends = FriendList::instance();
    // Both accounts share the one message box, so what A's steps left on screen is dismissed
    // before B opens the list.
    while (GameMessage::instance()->isVisible())
        GameMessage::instance()->Button1Click();
    friends->Init(0);
    // Notices of earlier answers (the request's "sent") may still come first.
    ASSERT_TRUE(waitFor([&] {
        GameMessage *m = GameMessage::instance();
        if (m->isVisible() && !m->body().contains("invite some"))
            m->Button1Click();
        return m->isVisible() && m->body().contains("invite some");
    }))
        << GameMessage::instance()->body().toStdString() << friends->friendList.size(); // none yet
    GameMessage::instance()->Button1Click();
    friends->ChangeTabs("Requests");
    waitFor([&] { return !friends->rows().isEmpty(); });
    ASSERT_FALSE(friends->rows().isEmpty()) << friends->requestsList.size() << " " << GameMessage::instance()->body().toStdString()
        << " " << (friends->requestsList.empty() ? 0 : friends->requestsList[0]->lastActive);
    FriendListItem *request = nullptr;
    // Rows are matched by player id, not by position, and the pointer stays null if A's request is
    // not among them.
    for (QObject *o : friends->rows())
        if (static_cast<FriendListItem *>(o)->friend_->id == a.id)
            request = static_cast<FriendListItem *>(o);
    ASSERT_NE(request, nullptr);
    request->ClickButton1();
    ASSERT_TRUE(waitFor([&] { return dbValue("SELECT COUNT(*) FROM friends WHERE player_id=?", b.id) >= 1; }));

    // B visits A's stables from the friend list and brushes a horse in the mini-game.
    friends->ChangeTabs("Friends");
    // Exactly one friend is expected, which makes row 0 certain to be A.
    ASSERT_EQ(friends->rows().size(), 1);
    static_cast<FriendListItem *>(friends->rows()[0])->ClickButton1();
    Stables *stables = Stables::instance();
    waitFor([&] { return stables->isVisible() && stables->friendID == a.id && stables->stableViewType() == 1; });
    ASSERT_TRUE(stables->isVisible() && stables->friendID == a.id && stables->stableViewType() == 1)
        << stables->isVisible() << " " << stables->friendID << " " << stables->stableViewType();
    RunnerPtr horse;
    server.runOnServer([&](qms::GameServer &g) {
        // The query falls back to 0 when A has no horse that fits, and the id check after this
        // block is meant to stop the test then.
        const qint64 id = g.db().value(0, "SELECT id FROM horses WHERE owner_id=? AND alive=1 AND colored=1 AND stud=0 "
                                          "ORDER BY id LIMIT 1", a.id);
        horse = RunnerData::GetCachedCreate(id);
    });
    ASSERT_TRUE(horse && horse->id > 0);
    const int rating = int(dbValue("SELECT breeding FROM horses WHERE id=?", horse->id));
    // Read before the brushing so the pay can be measured as a difference, whatever B's balance
    // was.
    const qint64 cashBefore = dbValue("SELECT cash FROM players WHERE id=?", b.id);
    RunnerDetail::instance()->Init(horse);
    RunnerDetail::instance()->Brush();
    BrushingPanel *brushing = BrushingPanel::instance();
    ASSERT_TRUE(brushing->isVisible());
    brushing->SetHorseRect(BrushingPanel::kReferenceWidth, 300);
    // From here time moves only through advanceMs, so each stroke below lasts exactly 1000 ms
    // however slow the machine is.
    Clock::setFixed(Clock::nowMs());
    // One good stroke in each zone, the last one outside the horse.
    const QPointF spots[] = {{340, 60}, {260, 80}, {170, 110}, {70, 120}, {-100, -100}};
    // Each stroke runs 60 units from left to right around its spot; the first goes from x 310 to
    // 370 at y 60. There are five spots and up to six strokes, so a sixth would return to the
    // first spot. The loop ends as soon as the game is won.
    for (int i = 0; i < 6 && !brushing->won(); ++i) {
        const QPointF p = spots[i % 5];
        brushing->handler()->OnBeginDrag(p.x() - 30, p.y());
        Clock::advanceMs(1000);
        brushing->handler()->OnEndDrag(p.x() + 30, p.y());
    }
    ASSERT_TRUE(brushing->won());
    ASSERT_TRUE(waitFor([&] { return brushing->earningsShown(); }));
    // The pay grows with the horse's breeding: a rating of 2 gives 250 + 100 = 350.
    const qint64 pay = 250 + 50 * rating;
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE id=?", b.id), cashBefore + pay);
    EXPECT_TRUE(brushing->earnings().startsWith("You earned $")) << brushing->earnings().toStdString();
    // This is the same object the detail panel was opened with, so the spent brushing shows on it
    // directly.
    EXPECT_FALSE(horse->brush);
    brushing->Close();
    EXPECT_TRUE(RunnerDetail::instance()->isVisible());
}
