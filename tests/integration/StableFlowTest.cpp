/*
 * Takes a stable owner through a full session against an embedded server: feed and train a horse,
 * buy a stall and enter a race. The fixture builds the world itself, starting the server on a
 * temporary database, pointing the client at it with an issued token and giving the player money
 * and a suitable country. The test then works the panels as a player would and compares the
 * client's state with the database. Its steps share one horse, found by rating at the start.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QTemporaryDir>

#include "Db.h"
#include "quellmare/server/EmbeddedServer.h"
#include "GameServer.h"
#include "World.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "app/Wiring.h"
#include "ui/common/Navigator.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Platform.h"
#include "platform/QtHttpClient.h"
#include "platform/Tweens.h"
#include "race/RaceList.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "stable/TrainerSelection.h"
#include "ui/common/GameMessage.h"
#include "world/MapPanel.h"
#include "support/LiveServer.h"
#include "support/FakePlatform.h"

using namespace qm;

// The stables against the real server over loopback: open them, feed and train a horse, expand,
// and enter a race from the horse panel.
class StableFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installFakePlatform(dir.path());
        // Comes after the fake platform is installed, replacing its HTTP client with the real one
        // so that requests reach the server.
        Platform::get().http = std::make_shared<QtHttpClient>();
        qms::EmbeddedServer::Options o;
        o.dbPath = dir.path() + "/world.sqlite";
        // The test counts on what this world gives the demo player: four horses, one of them with
        // breeding 2.
        o.seed = 11;
        o.demoPassword = "stable-test";
        o.passwordIterations = 1000;
        // The address is known only once the server has started, and an empty one means it failed.
        // The client's configuration has to wait for it.
        const QUrl base = server.start(o);
        ASSERT_FALSE(base.isEmpty()) << server.error().toStdString();
        Config::SetServer(base.toString());
        GameManager::ResetForTests();
        GameMessage::ResetForTests();
        RunnerData::ResetCacheForTests();
        RaceData::ResetCacheForTests();
        MapPanel::ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        // The instance is fetched after ResetForTests, since a pointer taken earlier could belong
        // to the manager that was reset.
        gm = GameManager::instance();
        gm->player = std::make_shared<PlayerData>();
        PlayerData::SetSignedIn(gm->player);
        gm->player->auth_token = server.issueDemoToken();
        dialogView = std::make_unique<QQuickItem>();
        // The inner item is a child of dialogView and is deleted with it. TearDown resets
        // GameMessage while both still exist.
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);

        // Rich enough to expand, in a country where the youngest mare (rating 2) may race.
        server.runOnServer([this](qms::GameServer &g) {
            qms::Db &db = g.db();
            me = db.value(0, "SELECT id FROM players WHERE username=?", server.demoUser());
            qms::Query c = db.query("SELECT id, creq FROM countries ORDER BY id");
            qint64 country = 0;
            // Stops at the first country, by id, whose band contains 2 and ends no higher than 10.
            // A band of 1 to 5 would do; 3 to 8 starts too high and 1 to 20 reaches too far.
            while (c.next() && country == 0) {
                const auto band = qms::world::bandFor(c.i32(1));
                if (band.lo <= 2 && band.hi >= 2 && band.hi <= 10)
                    country = c.i64(0);
            }
            // Lets go of the SELECT, which may have stopped before its last row, before the UPDATE
            // writes to the same database.
            c = qms::Query();
            db.exec("UPDATE players SET cash=500000, country_id=? WHERE id=?", country, me);
        });
        gm->player->id = me;
    }
    void TearDown() override
    {
        // Pending tweens go first, so none can fire into a panel that has been reset. The server
        // stops last.
        Tweens::instance().clear();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        RaceList::instance()->ResetForTests();
        GameMessage::ResetForTests();
        GameManager::ResetForTests();
        server.stop();
    }
    qint64 dbValue(const char *sql, qint64 arg)
    {
        qint64 v = -1;
        server.runOnServer([&](qms::GameServer &g) { v = g.db().value(-1, sql, arg); });
        return v;
    }

    // Declared before the server, so it is destroyed after it and the database file outlives its
    // user.
    QTemporaryDir dir;
    qms::EmbeddedServer server;
    GameManager *gm = nullptr;
    std::unique_ptr<QQuickItem> dialogView;
    qint64 me = 0;
};

TEST_F(StableFlowTest, FeedTrainExpandAndEnterARace)
{
    Stables *stables = Stables::instance();
    stables->Init();
    // The horses arrive with the server's answer, so the stable size and the list are read only
    // after this.
    ASSERT_TRUE(waitFor([&] { return gm->player->runners.size() == 4; }));
    EXPECT_TRUE(stables->isVisible());
    const int size = gm->player->stableSize;
    // At least three stalls are shown, plus one further slot: a size of 2 gives 4 slots, a size of
    // 5 gives 6.
    EXPECT_EQ(stables->slotCount(), std::max(size, 3) + 1);

    // The youngest mare.
    int index = 0;
    for (size_t i = 0; i < gm->player->runners.size(); ++i)
        if (gm->player->runners[i]->breeding == 2)
            index = int(i);
    // Keeps the shared object itself, so the changes that later answers make to this horse are
    // seen through it.
    RunnerPtr horse = gm->player->runners[size_t(index)];
    ASSERT_TRUE(horse->feed);
    stables->ClickStable(index);
    RunnerDetail *detail = RunnerDetail::instance();
    ASSERT_TRUE(detail->isVisible());

    detail->Feed();
    ASSERT_TRUE(waitFor([&] { return !horse->feed; }));
    EXPECT_EQ(horse->feedTime, 27000);
    EXPECT_TRUE(detail->feedButton()->text().startsWith("Feed in "));

    detail->Train();
    TrainerSelection::instance()->SelectStrength();
    ASSERT_TRUE(waitFor([&] { return !horse->train; }));
    EXPECT_FALSE(TrainerSelection::instance()->isVisible());
    // Compared with the stored value, not a fixed gain, so the client must hold the result the
    // server worked out.
    EXPECT_EQ(horse->strength, dbValue("SELECT strength FROM horses WHERE id=?", horse->id));

    // The server's own timers show at the next stables answer.
    stables->GetStables("");
    ASSERT_TRUE(waitFor([&] { return stables->lastRefresh > 0 && !GameMessage::instance()->isVisible(); }));
    // A lower bound, not 27000 exactly, because the server's timers may already have run down a
    // little.
    ASSERT_TRUE(waitFor([&] { return horse->feedTime > 26000 && horse->trainTime > 26000; }));

    // Expansion, paid from cash.
    const qint64 cashBefore = dbValue("SELECT cash FROM players WHERE id=?", me);
    stables->ClickExpandStables();
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    GameMessage::instance()->Button1Click();
    ASSERT_TRUE(waitFor([&] { return gm->player->stableSize == size + 1; }));
    EXPECT_EQ(stables->stableSize, size + 1);
    // By now expansionCost is the price of the next stall, twice the one just paid. If it reads
    // 20000, the player was charged 10000.
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE id=?", me), cashBefore - stables->expansionCost / 2)
        << "each stall costs twice the one before";

    // A race from the horse panel: the race list in picking mode, then the first open race that takes her.
    Navigator::instance()->resetForTests();
    WireGame();
    stables->ClickStable(index);
    detail->Race();
    RaceList *list = RaceList::instance();
    ASSERT_TRUE(waitFor([&] { return !list->raceList.empty(); }));
    bool entered = false;
    for (size_t i = 0; i < list->raceList.size() && !entered; ++i) {
        // Races in any other state are passed over, so only open ones are tried.
        if (list->raceList[i]->status != 1)
            continue;
        list->ClickItem(int(i));
        list->ClickAction();
        // Either she is in, or the refusal is on screen.
        waitFor([&] { return horse->enteredIn > 0 || GameMessage::instance()->isVisible(); }, 3000);
        entered = horse->enteredIn > 0;
        // A refusal left on screen would end the next race's wait at once and pass for its answer.
        while (GameMessage::instance()->isVisible())
            GameMessage::instance()->Button1Click();
    }
    ASSERT_TRUE(entered);
    // Client and server must name the same race, not merely agree that she is entered.
    EXPECT_EQ(dbValue("SELECT entered_race FROM horses WHERE id=?", horse->id), horse->enteredIn);
}
