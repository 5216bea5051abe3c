/*
 * Runs the client's stables, horse panel and race list against an embedded server, and compares
 * what they show with what the server did. Setup starts the server, points the client at it and
 * signs in the demo player with an issued token. Each test then opens the first horse's panel from
 * its stall and goes on to the form page or the race list. Races are run or altered directly on
 * the server, before the client fetches them, so the expected result is known beforehand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QTemporaryDir>

#include "Db.h"
#include "GameServer.h"
#include "quellmare/server/EmbeddedServer.h"
#include "race/RaceStore.h"
#include "app/Wiring.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Platform.h"
#include "platform/QtHttpClient.h"
#include "platform/Tweens.h"
#include "race/RaceList.h"
#include "race/RaceListItem.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "world/MapPanel.h"
#include "support/LiveServer.h"
#include "support/FakePlatform.h"

using namespace qm;

// The horse panel's form and the race list's marks against the real server.
class HorseFormFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installFakePlatform(dir.path());
        Platform::get().http = std::make_shared<QtHttpClient>();
        qms::EmbeddedServer::Options o;
        o.dbPath = dir.path() + "/world.sqlite";
        o.seed = 23;
        o.demoPassword = "form-test";
        o.passwordIterations = 1000;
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
        Navigator::instance()->resetForTests();
        WireGame();
        gm = GameManager::instance();
        gm->player = std::make_shared<PlayerData>();
        PlayerData::SetSignedIn(gm->player);
        gm->player->auth_token = server.issueDemoToken();
        // The second item is a child of dialogView and is deleted with it. The view outlives
        // TearDown, so GameMessage is reset while both items still exist.
        dialogView = std::make_unique<QQuickItem>();
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        // The lambda fills me and country, and me is read right afterwards, so this relies on
        // runOnServer finishing the lambda before it returns.
        server.runOnServer([this](qms::GameServer &g) {
            me = g.db().value(0, "SELECT id FROM players WHERE username=?", server.demoUser());
            country = g.db().value(0, "SELECT country_id FROM players WHERE id=?", me);
        });
        gm->player->id = me;
    }
    // Client objects are reset while the server still runs, and the server stops last.
    void TearDown() override
    {
        Tweens::instance().clear();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        RaceList::instance()->ResetForTests();
        GameMessage::ResetForTests();
        GameManager::ResetForTests();
        server.stop();
    }
    // Loops because closing one message may bring up another. It ends once a click leaves none
    // visible.
    void dismissMessages()
    {
        while (GameMessage::instance()->isVisible())
            GameMessage::instance()->Button1Click();
    }

    QTemporaryDir dir;
    qms::EmbeddedServer server;
    GameManager *gm = nullptr;
    std::unique_ptr<QQuickItem> dialogView;
    qint64 me = 0, country = 0;
};

TEST_F(HorseFormFlowTest, TheFormShowsTheRunsTheServerSettled)
{
    Stables *stables = Stables::instance();
    stables->Init();
    // Init only asks for the horses. They arrive with a later answer, and front() on an empty list
    // would be undefined.
    ASSERT_TRUE(waitFor([&] { return !gm->player->runners.empty(); }));
    RunnerPtr horse = gm->player->runners.front();
    std::vector<qint64> races;
    server.runOnServer([&](qms::GameServer &g) {
        // The ids are kept in the order the races were run, which is the order the form is
        // compared with below. All four are run before the panel opens, so its fetch can include
        // them.
        for (int i = 0; i < 4; ++i)
            races.push_back(qms::race::runInstantRace(g.context(), horse->id, country));
    });
    // Stall 0 belongs to runners.front(), the horse that was just raced.
    stables->ClickStable(0);
    RunnerDetail *detail = RunnerDetail::instance();
    ASSERT_TRUE(detail->isVisible());
    detail->SelectTab(RunnerDetail::FormTab);
    RunnerDetailForm *form = detail->formPage();
    ASSERT_TRUE(waitFor([&] { return !form->loading(); }));
    ASSERT_EQ(form->runs().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(form->runs()[i].raceId, races[i]) << "oldest at the left";
    EXPECT_EQ("", form->emptyText());
}

// Every race the list marks for a horse is one the server refuses to take it in, and the first
// unmarked one takes it.
TEST_F(HorseFormFlowTest, MarkedRacesAreTheOnesTheServerRefuses)
{
    Stables *stables = Stables::instance();
    stables->Init();
    ASSERT_TRUE(waitFor([&] { return !gm->player->runners.empty(); }));
    RunnerPtr horse = gm->player->runners.front();
    stables->ClickStable(0);
    // One race of the next few made for the other gender, so at least one is closed to her.
    server.runOnServer([&](qms::GameServer &g) {
        // Draws up the country's races first, so that the update below has a row with status 1 to
        // change.
        qms::race::scheduleCountry(g.context(), country, int(g.db().value(0, "SELECT creq FROM countries WHERE id=?", country)));
        // Changes the race with the latest start among those with status 1. A horse of gender 3
        // gets spec1 6, any other gets 8. This has to happen before Race() opens the list, or the
        // list could show the race as it was.
        g.db().exec("UPDATE races SET spec1=? WHERE id=(SELECT id FROM races WHERE cid=? AND status=1 ORDER BY start_ms DESC "
                    "LIMIT 1)",
                    horse->gender == 3 ? 6 : 8, country);
    });
    RunnerDetail::instance()->Race();
    RaceList *list = RaceList::instance();
    ASSERT_TRUE(waitFor([&] { return !list->raceList.empty(); }));
    int marked = 0;
    for (int i = 0; i < list->rows().size(); ++i) {
        const auto *row = static_cast<RaceListItem *>(list->rows().at(i));
        if (row->entryBlock().isEmpty())
            continue;
        ++marked;
        // Sends the entry directly instead of clicking the row, so the refusal comes from the
        // server and not from a disabled button in the list.
        list->SendEntry(row->race(), horse->id, true);
        ASSERT_TRUE(waitFor([&] { return GameMessage::instance()->isVisible(); }))
            << "the server took a race marked " << row->entryBlock().toStdString();
        EXPECT_LE(horse->enteredIn, 0);
        // The message has to go before the next marked row. Otherwise the next wait would be met
        // by this old message, and a race the server accepted would pass as refused.
        dismissMessages();
    }
    // Without this the loop above could pass having checked no race at all.
    EXPECT_GT(marked, 0);
    bool entered = false;
    // Stops at the first race that takes the horse. With rows marked, open, open, the first loop
    // sends row 0, and this one clicks row 1 and never reaches row 2.
    for (int i = 0; i < list->rows().size() && !entered; ++i) {
        const auto *row = static_cast<RaceListItem *>(list->rows().at(i));
        if (!row->entryBlock().isEmpty())
            continue;
        list->ClickItem(i);
        ASSERT_TRUE(list->actionEnabled());
        list->ClickAction();
        // Waits for either outcome, so a refusal is reported by the next check instead of running
        // into the timeout.
        ASSERT_TRUE(waitFor([&] { return horse->enteredIn > 0 || GameMessage::instance()->isVisible(); }));
        EXPECT_FALSE(GameMessage::instance()->isVisible()) << "an unmarked race was refused";
        // Compares the race id as well, since a positive enteredIn alone would not show that the
        // horse went into the clicked race.
        entered = horse->enteredIn == row->race()->raceID;
    }
    EXPECT_TRUE(entered);
}
