#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QTemporaryDir>

#include "Db.h"
#include "quellmare/server/EmbeddedServer.h"
#include "GameServer.h"
#include "app/Wiring.h"
#include "breeding/Genetics.h"
#include "breeding/StablePainter.h"
#include "breeding/StudFarmPanel.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Platform.h"
#include "platform/QtHttpClient.h"
#include "platform/Tweens.h"
#include "stable/HorsePicker.h"
#include "stable/RunnerDetail.h"
#include "stable/StableListItem.h"
#include "stable/Stables.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "util/Utils.h"
#include "world/MapPanel.h"
#include "support/LiveServer.h"
#include "support/FakePlatform.h"

using namespace qm;

namespace {

constexpr double kTimeScale = 20;

} // namespace

// Breeding against the real server over loopback: a mare bred from her horse panel with a
// stallion found at the stud farm, the foal reserved and then born after the scaled gestation,
// and the stables painted for a token. The world clock moves only when the test says so.
class BreedingFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installFakePlatform(dir.path());
        Platform::get().http = std::make_shared<QtHttpClient>();
        qms::EmbeddedServer::Options o;
        o.dbPath = dir.path() + "/world.sqlite";
        o.seed = 5;
        o.demoPassword = "breed-test";
        o.passwordIterations = 1000;
        o.fixedClock = true;
        o.timeScale = kTimeScale;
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
        HorseList::instance()->ResetForTests();
        StudFarmPanel::instance()->ResetForTests();
        StablePainter::instance()->ResetForTests();
        gm = GameManager::instance();
        gm->player = std::make_shared<PlayerData>();
        PlayerData::SetSignedIn(gm->player);
        gm->player->auth_token = server.issueDemoToken();
        dialogView = std::make_unique<QQuickItem>();
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        Navigator::instance()->resetForTests();
        WireGame();
        server.runOnServer([this](qms::GameServer &g) {
            me = g.db().value(0, "SELECT id FROM players WHERE username=?", server.demoUser());
        });
        gm->player->id = me;
        // The world puts a stallion of each rating to stud on its first tick.
        server.advance(1000);
    }
    void TearDown() override
    {
        Tweens::instance().clear();
        StudFarmPanel::instance()->ResetForTests();
        StablePainter::instance()->ResetForTests();
        HorseList::instance()->ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        GameMessage::ResetForTests();
        GameManager::ResetForTests();
        Navigator::instance()->resetForTests();
        server.stop();
    }
    qint64 dbValue(const char *sql, qint64 arg)
    {
        qint64 v = -1;
        server.runOnServer([&](qms::GameServer &g) { v = g.db().value(-1, sql, arg); });
        return v;
    }
    // Fetches the stables and waits for the answer to be drawn.
    void reloadStables()
    {
        const int before = Stables::instance()->drawCount();
        Stables::instance()->GetStables("");
        ASSERT_TRUE(waitFor([&] { return Stables::instance()->drawCount() > before; }));
    }
    StableListItem *stallOf(qint64 id)
    {
        Stables *s = Stables::instance();
        for (int i = 0; i < s->slotCount(); ++i)
            if (s->slotAt(i)->runner() && s->slotAt(i)->runner()->id == id)
                return s->slotAt(i);
        return nullptr;
    }
    static void pressYes()
    {
        ASSERT_TRUE(waitFor([] { return GameMessage::instance()->isVisible(); }));
        GameMessage::instance()->Button1Click();
    }

    QTemporaryDir dir;
    qms::EmbeddedServer server;
    GameManager *gm = nullptr;
    std::unique_ptr<QQuickItem> dialogView;
    qint64 me = 0;
};

TEST_F(BreedingFlowTest, AMareBredFromHerPanelFoalsAfterTheGestationAndTheStablesArePainted)
{
    Stables *stables = Stables::instance();
    reloadStables();
    ASSERT_FALSE(gm->player->runners.empty());

    // A mare of breeding age, from her stall: her panel offers "Breed".
    int index = -1;
    for (size_t i = 0; i < gm->player->runners.size() && index < 0; ++i)
        if (gm->player->runners[i]->gender == 1 && gm->player->runners[i]->age >= qms::breeding::kBreedingAge)
            index = int(i);
    ASSERT_GE(index, 0);
    const RunnerPtr mare = gm->player->runners[size_t(index)];
    const size_t horsesBefore = gm->player->runners.size();
    stables->ClickStable(index);
    RunnerDetail *detail = RunnerDetail::instance();
    ASSERT_TRUE(detail->isVisible());
    ASSERT_EQ(detail->studButton()->text(), "Breed");
    detail->Stud();

    // The stud farm, for her: the cheapest stallions of any rating.
    StudFarmPanel *farm = StudFarmPanel::instance();
    ASSERT_TRUE(farm->isVisible());
    EXPECT_EQ(farm->damRunner, mare);
    farm->ClickSearch();
    ASSERT_TRUE(waitFor([&] { return farm->rowCount() > 0; }));
    int pick = -1;
    for (int i = 0; i < farm->rowCount() && pick < 0; ++i)
        if (!farm->rowAt(i)->runner()->mine)
            pick = i;
    ASSERT_GE(pick, 0);
    farm->ClickItem(pick);
    const RunnerPtr stallion = farm->runner;
    EXPECT_EQ(farm->studCost(), "Stud Cost\n$" + Utils::ShortNumber(stallion->studCost));
    const qint64 cashBefore = dbValue("SELECT cash FROM players WHERE id=?", me);
    farm->ClickAccept();
    EXPECT_EQ(GameMessage::currentMsg.body, "Breed " + mare->name + " and " + stallion->name + "?");
    pressYes();

    // Bred: the stud farm and her panel close, the stables show the foal reserved.
    ASSERT_TRUE(
        waitFor([&] { return !farm->isVisible() && gm->player->runners.size() == horsesBefore + 1; }));
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE id=?", me), cashBefore - stallion->studCost);
    const qint64 foalId = dbValue("SELECT MAX(id) FROM horses WHERE owner_id=?", me);
    EXPECT_EQ(dbValue("SELECT dam FROM horses WHERE id=?", foalId), mare->id);
    ASSERT_TRUE(waitFor([&] { return stallOf(foalId) != nullptr; }));
    const RunnerPtr foal = RunnerData::GetCachedCreate(foalId);
    EXPECT_EQ(foal->age, 0);
    EXPECT_GT(foal->studFarm, 0);
    EXPECT_EQ(stallOf(foalId)->horseName(), "Reserved");
    EXPECT_TRUE(stallOf(foalId)->textOverlay().startsWith("Newborn in "))
        << stallOf(foalId)->textOverlay().toStdString();

    // Half the gestation: still on the way. All of it: a newborn, waiting for a name.
    const qint64 gestationMs = qint64(qms::breeding::kGestationSeconds / kTimeScale * 1000);
    server.advance(gestationMs / 2);
    reloadStables();
    EXPECT_GT(foal->studFarm, 0);
    server.advance(gestationMs / 2 + 1000);
    reloadStables();
    EXPECT_EQ(foal->studFarm, 0);
    EXPECT_EQ(foal->age, 0);
    EXPECT_EQ(foal->GetAge(), "Newborn");
    ASSERT_TRUE(stallOf(foalId));
    EXPECT_EQ(stallOf(foalId)->horseName(), "Unnamed");
    EXPECT_EQ(stallOf(foalId)->textOverlay(), "");

    // A game day later (scaled) the mare is a day older, in her open panel too.
    const int age = mare->age;
    stables->ClickStable(index);
    ASSERT_TRUE(detail->isVisible());
    EXPECT_TRUE(detail->info().startsWith(QString::number(age) + " day old")) << detail->info().toStdString();
    server.advance(qint64(86400 / kTimeScale * 1000));
    reloadStables();
    EXPECT_EQ(mare->age, age + 1);
    EXPECT_TRUE(detail->info().startsWith(QString::number(age + 1) + " day old"))
        << detail->info().toStdString();
    detail->Close();

    // The breeding's notices are read.
    while (GameMessage::instance()->isVisible())
        GameMessage::instance()->Button1Click();

    // The painter over the stables: a banner pattern, kept for one token.
    const qint64 tokens = dbValue("SELECT hbucks FROM players WHERE id=?", me);
    ASSERT_GT(tokens, 0);
    StablePainter *painter = StablePainter::instance();
    Navigator::instance()->open("StablePainter");
    ASSERT_TRUE(painter->isVisible());
    painter->col1()->setColor(QColor(0x33, 0x66, 0x99));
    painter->col3()->setColor(QColor(0xcc, 0x22, 0x11));
    painter->SelectPattern(3);
    EXPECT_EQ(stables->slotAt(0)->bannerSprite(), 4);
    painter->ClickOK();
    EXPECT_EQ(GameMessage::currentMsg.body, "Use 1 token to renovate your stables?");
    pressYes();
    ASSERT_TRUE(waitFor([&] { return !painter->isVisible(); }));
    EXPECT_EQ(dbValue("SELECT hbucks FROM players WHERE id=?", me), tokens - 1);
    EXPECT_EQ(gm->player->tokens, tokens - 1);
    EXPECT_EQ(dbValue("SELECT stable_pattern FROM players WHERE id=?", me), 4);
    EXPECT_EQ(dbValue("SELECT scol1 FROM players WHERE id=?", me), 0x336699);
    // The next stables answer carries the paint the stalls already show.
    reloadStables();
    EXPECT_EQ(stables->stablePattern, 4);
    EXPECT_EQ(stables->slotAt(0)->bannerSprite(), 4);
    EXPECT_EQ(stables->slotAt(0)->doorColor(), QColor(0x33, 0x66, 0x99));
}
