/*
 * Buys and pays through the shop, the market and the lab, and checks each price against the
 * balance in the server's database. The fixture makes the demo player a wealthy VIP before signing
 * in, so the client starts from those values, and then connects the panels. The tests share one
 * pattern: note the balance, act through the panel and its dialogs, wait for the server's state to
 * change, then compare the difference with the price the client held.
 */
#include "support/LiveServer.h"

#include <QColor>

#include "Db.h"
#include "GameServer.h"
#include "Modules.h"
#include "app/Wiring.h"
#include "breeding/SaddleDesigner.h"
#include "core/Login.h"
#include "items/MarketPanel.h"
#include "items/ScienceLabPanel.h"
#include "items/ShopPanel.h"
#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "stable/HorsePicker.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "support/NavRecorder.h"
#include "ui/common/Navigator.h"
#include "ui/common/PriceSlider.h"

using namespace qm;

// The shop, the market and the lab against the real server, as a VIP player: every balance
// moves by exactly the price the panel showed.
class StoreFlowTest : public LiveServerTest
{
protected:
    void configure(qms::EmbeddedServer::Options &o) override
    {
        o.seed = 47;
        o.fixedClock = true;
    }
    void SetUp() override
    {
        // Panels and caches are reset before the base fixture starts the server, so nothing from
        // an earlier test meets the new world.
        Login::ResetForTests();
        RunnerData::ResetCacheForTests();
        ItemData::ResetCacheForTests();
        ShopPanel::ResetForTests();
        MarketPanel::ResetForTests();
        ScienceLabPanel::ResetForTests();
        HorseList::instance()->ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        LiveServerTest::SetUp();
        server.runOnServer([this](qms::GameServer &g) {
            // A failed ASSERT leaves only this lambda. The vip check at the end of SetUp is what
            // stops the test from the client's side.
            ASSERT_TRUE(qms::setPlayerVip(g.db(), server.demoUser(), true));
            // Set before the sign-in, so the client's own copy of the balances starts from the
            // same numbers.
            g.db().exec("UPDATE players SET cash=5000000, cash2=5000, hbucks=5 WHERE username=?", server.demoUser());
        });
        signInAsDemo();
        Login::LoginNoVerify(QString());
        ASSERT_TRUE(waitFor([this] { return gm->scene() == "Main"; }));
        Navigator::instance()->resetForTests();
        WireGame();
        // Notices from the sign-in would otherwise make dialogUp true before a test has done
        // anything.
        closeMessages();
        me = gm->player->id;
        ASSERT_TRUE(gm->player->vip);
    }
    void TearDown() override
    {
        ShopPanel::ResetForTests();
        MarketPanel::ResetForTests();
        ScienceLabPanel::ResetForTests();
        HorseList::instance()->ResetForTests();
        LiveServerTest::TearDown();
    }
    // Binds the arguments in order to the question marks and gives -1 when there is no row.
    template <typename... A> qint64 db(const char *sql, const A &...args)
    {
        qint64 v = -1;
        server.runOnServer([&](qms::GameServer &g) { v = g.db().value(-1, sql, args...); });
        return v;
    }
    qint64 cash() { return db("SELECT cash FROM players WHERE id=?", me); }
    // Closing one message may bring up another, so this repeats, but at most 20 times so that a
    // message that keeps returning cannot hang the test.
    static void closeMessages()
    {
        for (int i = 0; i < 20 && GameMessage::instance()->isVisible(); ++i)
            GameMessage::instance()->Button1Click();
    }
    static bool dialogUp() { return GameMessage::instance()->isVisible(); }
    // Returns the position in the stock list, which is what ClickCTA takes, or -1 if there is
    // none. Entries with an itemCost of 0 are skipped, so the cash checks always have a real price
    // to work with.
    static int find(const std::vector<ItemPtr> &stock, int type)
    {
        for (size_t i = 0; i < stock.size(); ++i)
            if (stock[i]->itemType == type && stock[i]->itemCost > 0)
                return int(i);
        return -1;
    }
    qint64 me = 0;
};

TEST_F(StoreFlowTest, BuysATreatAndAColouredSaddleInTheShop)
{
    ShopPanel *shop = ShopPanel::instance();
    Navigator::instance()->openPlace("Shop");
    ASSERT_TRUE(waitFor([&] { return shop->rows()->count() > 0; }));

    const int treat = find(shop->shopItems, ItemData::Treat);
    ASSERT_GE(treat, 0);
    // A copy, so the price and id stay as they were when offered even if the purchase changes the
    // stock list.
    const ItemData t = *shop->shopItems[size_t(treat)];
    const qint64 before = cash();
    shop->ClickCTA(treat);
    ASSERT_TRUE(dialogUp());
    // The amount must be set before the button confirms it. Three treats at 200 each would take
    // 600 from the balance.
    GameMessage::instance()->FindSlider()->setValue(3);
    GameMessage::instance()->Button1Click();
    // The stored balance and the client's copy must both drop, so a sale the client never heard
    // about fails here.
    ASSERT_TRUE(waitFor([&] { return cash() == before - 3 * t.itemCost && gm->player->cash == before - 3 * t.itemCost; }));
    EXPECT_EQ(db("SELECT SUM(quantity) FROM items WHERE owner_id=? AND item_id=?", me, t.itemID), 3);
    // The purchase makes the client's list of items out of date, so it has to be marked for
    // loading again.
    EXPECT_FALSE(gm->player->itemsLoaded);

    const int saddle = find(shop->shopItems, ItemData::Saddle);
    ASSERT_GE(saddle, 0);
    const ItemData s = *shop->shopItems[size_t(saddle)];
    shop->ClickCTA(saddle);
    // The real designer colours the stock entry and hands it back.
    SaddleDesigner *designer = SaddleDesigner::instance();
    ASSERT_TRUE(designer->isVisible());
    // It must be the very same object, not a copy, or the colours set below would not reach the
    // purchase.
    ASSERT_EQ(designer->item, shop->shopItems[size_t(saddle)]);
    designer->item->special1 = 0x2a6fd6;
    designer->item->special2 = 0xffffff;
    designer->item->special3 = 0xf4d03f;
    designer->ClickOK();
    ASSERT_TRUE(dialogUp());
    // Read again, because the treats have already been paid for.
    const qint64 mid = cash();
    GameMessage::instance()->Button1Click();
    ASSERT_TRUE(waitFor([&] { return cash() == mid - s.itemCost; }));
    // The newest row is taken in case the player already owned a saddle of this kind. The first
    // and third colours differ, so swapping them would show.
    EXPECT_EQ(db("SELECT special1 FROM items WHERE owner_id=? AND item_id=? ORDER BY id DESC LIMIT 1", me, s.itemID), 0x2a6fd6);
    EXPECT_EQ(db("SELECT special3 FROM items WHERE owner_id=? AND item_id=? ORDER BY id DESC LIMIT 1", me, s.itemID), 0xf4d03f);
}

TEST_F(StoreFlowTest, BuysANewHorseIntoAnExpandedStable)
{
    Stables *stables = Stables::instance();
    stables->GetStables("");
    ASSERT_TRUE(waitFor([&] { return stables->lastRefresh > 0; }));
    closeMessages();
    const int size = gm->player->stableSize;
    // The stall is bought first to make room for the new horse, and before the horse count and
    // balance are noted.
    stables->ClickExpandStables();
    ASSERT_TRUE(dialogUp());
    GameMessage::instance()->Button1Click();
    ASSERT_TRUE(waitFor([&] { return gm->player->stableSize == size + 1; }));
    closeMessages();
    const qint64 horses = db("SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive=1", me);

    MarketPanel *market = MarketPanel::instance();
    market->Init();
    market->setHorseType(MarketPanel::kNewHorses);
    market->ClickSearch();
    ASSERT_TRUE(waitFor([&] { return market->rows()->count() > 0; }));
    // The shared pointer keeps the foal's data usable after the panel has closed.
    const RunnerPtr foal = market->listItemData[0];
    EXPECT_EQ(foal->age, 0);
    const qint64 before = cash();
    market->ClickItem(0);
    // The panel closing is the sign that the sale went through, so the database is read only after
    // it.
    ASSERT_TRUE(waitFor([&] { return !market->isVisible(); }));
    EXPECT_EQ(cash(), before - foal->studCost);
    EXPECT_EQ(db("SELECT owner_id FROM horses WHERE id=?", foal->id), me);
    EXPECT_EQ(db("SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive=1", me), horses + 1);
}

TEST_F(StoreFlowTest, FreezesAndUnfreezesAHorseInTheLab)
{
    ScienceLabPanel *lab = ScienceLabPanel::instance();
    HorseList *picker = HorseList::instance();
    Navigator::instance()->openPlace("ScienceLab");
    ASSERT_TRUE(lab->isVisible());

    // Freeze, paid in money after declining the token.
    lab->ClickCTA(ScienceLabPanel::CryoFreeze);
    ASSERT_TRUE(waitFor([&] { return picker->isVisible() && !picker->runnerList.empty(); }));
    const RunnerPtr horse = picker->runnerList[0];
    picker->ClickItem(0);
    EXPECT_FALSE(picker->isVisible());
    ASSERT_TRUE(waitFor([&] { return dialogUp(); }));
    // Fixes which button means what: the first would spend a token, so declining has to go through
    // the second.
    ASSERT_EQ(GameMessage::instance()->button1Text(), "USE TOKEN");
    // The quote is held as text. Anything that is not a number converts to 0 and is stopped by the
    // next check.
    const qint64 quote = lab->currentQuote.toLongLong();
    ASSERT_GT(quote, 0);
    const qint64 before = cash();
    GameMessage::instance()->Button2Click(); // No Thanks
    // Declining the token leads to a second dialog, and its first button accepts the price in
    // money.
    ASSERT_TRUE(dialogUp());
    GameMessage::instance()->Button1Click();
    // In this column 4 marks a frozen horse and 1 an active one, as the unfreezing below shows.
    ASSERT_TRUE(waitFor([&] { return db("SELECT alive FROM horses WHERE id=?", horse->id) == 4; }));
    EXPECT_EQ(cash(), before - quote);
    closeMessages();

    // Unfreeze, found with the frozen-horse search and paid with a token.
    const qint64 tokens = db("SELECT hbucks FROM players WHERE id=?", me);
    const qint64 cashNow = cash();
    lab->ClickCTA(ScienceLabPanel::CryoUnfreeze);
    EXPECT_TRUE(picker->searchPanelShown());
    picker->ClickSearch();
    ASSERT_TRUE(waitFor([&] { return !picker->runnerList.empty(); }));
    // Makes sure the search found the horse frozen above before row 0 is clicked.
    ASSERT_EQ(picker->runnerList[0]->id, horse->id);
    picker->ClickItem(0);
    ASSERT_TRUE(waitFor([&] { return dialogUp(); }));
    GameMessage::instance()->Button1Click(); // USE TOKEN
    ASSERT_TRUE(waitFor([&] { return db("SELECT alive FROM horses WHERE id=?", horse->id) == 1; }));
    // One token is the whole price: 5 would become 4, with the cash left untouched.
    EXPECT_EQ(db("SELECT hbucks FROM players WHERE id=?", me), tokens - 1);
    EXPECT_EQ(cash(), cashNow);
}
