#include "support/LiveServer.h"

#include "Db.h"
#include "GameServer.h"
#include "app/Wiring.h"
#include "core/Login.h"
#include "items/BlacksmithPanel.h"
#include "items/DragHandler.h"
#include "items/EquipmentPanel.h"
#include "items/ItemIcon.h"
#include "items/ItemListItem.h"
#include "items/ItemsModule.h"
#include "model/ItemData.h"
#include "model/RunnerData.h"
#include "stable/RunnerDetail.h"
#include "ui/common/Navigator.h"
#include "util/Utils.h"

using namespace qm;

// Items against the real server: a saddle dragged onto a horse, worn by a race, mended by the
// blacksmith for the price he quoted (a used or altered quote is refused), and a treat fed.
class ItemsFlowTest : public LiveServerTest
{
protected:
    void configure(qms::EmbeddedServer::Options &o) override
    {
        o.seed = 31;
        o.fixedClock = true;
        o.timeScale = 20;
    }
    void SetUp() override
    {
        Login::ResetForTests();
        RunnerData::ResetCacheForTests();
        ItemData::ResetCacheForTests();
        EquipmentPanel::ResetForTests();
        BlacksmithPanel::ResetForTests();
        RunnerDetail::ResetForTests();
        LiveServerTest::SetUp();
        signInAsDemo();
        Login::LoginNoVerify(QString());
        ASSERT_TRUE(waitFor([this] { return gm->scene() == "Main"; }));
        Navigator::instance()->resetForTests();
        WireGame();
        closeMessages();
        me = gm->player->id;
        horseId = db("SELECT id FROM horses WHERE owner_id=? AND alive=1 ORDER BY id LIMIT 1", me);
        ASSERT_GT(horseId, 0);
    }
    void TearDown() override
    {
        EquipmentPanel::ResetForTests();
        BlacksmithPanel::ResetForTests();
        RunnerDetail::ResetForTests();
        LiveServerTest::TearDown();
    }

    template <typename... A> qint64 db(const char *sql, const A &...args)
    {
        qint64 v = -1;
        server.runOnServer([&](qms::GameServer &g) { v = g.db().value(-1, sql, args...); });
        return v;
    }
    template <typename... A> void dbExec(const char *sql, const A &...args)
    {
        server.runOnServer([&](qms::GameServer &g) { g.db().exec(sql, args...); });
    }
    qint64 give(int catalogueId, int quantity = 1)
    {
        qint64 id = 0;
        server.runOnServer([&](qms::GameServer &g) {
            qms::items::Delivery d;
            d.catalogueId = catalogueId;
            d.quantity = quantity;
            d.colours = {0x2a6fd6, 0xffffff, 0xf4d03f};
            id = qms::items::deliver(g.context(), me, d);
        });
        return id;
    }
    // Waits for the answer of everything sent so far.
    void settle()
    {
        waitFor([] { return false; }, 50);
    }
    static void closeMessages()
    {
        for (int i = 0; i < 20 && GameMessage::instance()->isVisible(); ++i)
            GameMessage::instance()->Button1Click();
    }
    static ItemListItem *cellWith(RowListModel *m, int itemID)
    {
        for (int i = 0; i < m->count(); ++i)
            if (auto *c = qobject_cast<ItemListItem *>(m->at(i)); c && c->item && c->item->itemID == itemID)
                return c;
        return nullptr;
    }
    static ItemListItem *cellAt(RowListModel *m, int i) { return qobject_cast<ItemListItem *>(m->at(i)); }
    static void dragOnto(ItemListItem *from, const std::function<void()> &drop)
    {
        ASSERT_TRUE(from->drag()->BeginDrag());
        drop();
        from->drag()->EndDrag();
    }
    // Enters the horse in the country's next race and lets the server run it.
    void runARace()
    {
        bool answered = false;
        gm->RequestAPI(QStringLiteral("get-races.php"), [&](const Json &) { answered = true; });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        const qint64 country = db("SELECT country_id FROM players WHERE id=?", me);
        const qint64 race = db("SELECT id FROM races WHERE cid=? AND status=1 ORDER BY start_ms LIMIT 1", country);
        ASSERT_GT(race, 0);
        dbExec("UPDATE races SET spec1=1, spec2=0 WHERE id=?", race); // open to every horse
        int entered = -1;
        gm->RequestAPI(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(horseId),
                       [&](const Json &j) { entered = j.has("success") ? 1 : 0; });
        ASSERT_TRUE(waitFor([&] { return entered >= 0; }));
        ASSERT_EQ(entered, 1);
        closeMessages();
        for (int i = 0; i < 4000 && db("SELECT status FROM races WHERE id=?", race) < 4; ++i)
            server.advance(250);
        ASSERT_GE(db("SELECT status FROM races WHERE id=?", race), 4);
    }

    qint64 me = 0, horseId = 0;
};

TEST_F(ItemsFlowTest, SaddleWornByRacesIsMendedForTheQuotedPriceAndATreatIsFed)
{
    const qint64 saddleId = give(401);
    give(152, 2);
    gm->UpdateItems();
    ASSERT_TRUE(waitFor([&] { return bool(ItemData::GetCachedEquip(saddleId)); }));
    const ItemPtr saddle = ItemData::GetCachedEquip(saddleId);

    // The horse panel's items tab, through the navigator as the player opens it.
    RunnerDetail *detail = RunnerDetail::instance();
    detail->GetHorse(horseId);
    ASSERT_TRUE(waitFor([&] { return detail->isVisible() && detail->runner; }));
    RunnerPtr horse = detail->runner;
    detail->SelectTab(RunnerDetail::ItemTab);
    EquipmentPanel *panel = EquipmentPanel::instance();
    ASSERT_TRUE(panel->isVisible());
    ItemListItem *stored = cellWith(panel->storageCells(), 401);
    ASSERT_NE(stored, nullptr);

    // Dragged onto the horse: on it only once the server agreed.
    dragOnto(stored, [&] { cellAt(panel->equipmentCells(), 5)->OnDrop(); });
    EXPECT_EQ(saddle->horseID, 0);
    ASSERT_TRUE(waitFor([&] { return horse->GetItemOfType(ItemData::Saddle) == saddle; }));
    EXPECT_EQ(db("SELECT horse_id FROM items WHERE id=?", saddleId), horseId);
    EXPECT_EQ(saddle->horseID, horseId);

    // Races until the saddle shows wear.
    for (int i = 0; i < 3 && db("SELECT cond FROM items WHERE id=?", saddleId) >= 100; ++i)
        runARace();
    const qint64 worn = db("SELECT cond FROM items WHERE id=?", saddleId);
    ASSERT_LT(worn, 100);
    ASSERT_GT(worn, 0);

    // Off the horse and back into storage by dragging it back.
    ItemListItem *wornCell = cellWith(panel->equipmentCells(), 401);
    ASSERT_NE(wornCell, nullptr);
    dragOnto(wornCell, [&] { cellAt(panel->storageCells(), 10)->OnDrop(); });
    ASSERT_TRUE(waitFor([&] { return !horse->GetItemOfType(ItemData::Saddle) || saddle->horseID == 0; }));
    EXPECT_EQ(db("SELECT horse_id FROM items WHERE id=?", saddleId), 0);
    detail->Close();
    EXPECT_FALSE(panel->isVisible());

    // The blacksmith lists it with its wear, quotes, and mends it for that price.
    BlacksmithPanel *smith = BlacksmithPanel::instance();
    smith->Init();
    ASSERT_TRUE(waitFor([&] { return cellWith(smith->cells(), 401) != nullptr; }));
    EXPECT_EQ(saddle->condition, worn);
    EXPECT_EQ(cellWith(smith->cells(), 401)->quantityText(), QString::number(worn) + "%");
    const qint64 cashBefore = db("SELECT cash FROM players WHERE id=?", me);
    dragOnto(cellWith(smith->cells(), 401), [&] { smith->DropOnRepair(); });
    ASSERT_TRUE(waitFor([&] { return GameMessage::instance()->isVisible(); }));
    const qint64 price = smith->currentQuote.toLongLong();
    ASSERT_GT(price, 0);
    EXPECT_EQ(GameMessage::currentMsg.header, "Repair");
    EXPECT_TRUE(GameMessage::currentMsg.body.endsWith(" for " + Utils::FormatAsDollars(price) + "?"))
        << GameMessage::currentMsg.body.toStdString();
    GameMessage::instance()->Button1Click();
    ASSERT_TRUE(waitFor([&] { return saddle->condition == 100; }));
    EXPECT_EQ(db("SELECT cond FROM items WHERE id=?", saddleId), 100);
    EXPECT_EQ(db("SELECT cash FROM players WHERE id=?", me), cashBefore - price);
    EXPECT_EQ(cellWith(smith->cells(), 401), nullptr);

    // The used quote cannot pay for another repair; nor can one the client altered.
    dbExec("UPDATE items SET cond=90 WHERE id=?", saddleId);
    smith->Init();
    ASSERT_TRUE(waitFor([&] { return cellWith(smith->cells(), 401) != nullptr; }));
    cellWith(smith->cells(), 401)->drag()->Tap();
    ASSERT_EQ(smith->currentQuote, QString::number(price)); // kept from the last exchange
    smith->RepairItem(nullptr, false);
    ASSERT_TRUE(waitFor([&] { return GameMessage::instance()->isVisible(); }));
    EXPECT_TRUE(GameMessage::currentMsg.body.contains("run out")) << GameMessage::currentMsg.body.toStdString();
    closeMessages();
    smith->ClickRepair(); // a fresh quote for the damage
    ASSERT_TRUE(waitFor([&] { return GameMessage::instance()->isVisible(); }));
    EXPECT_EQ(GameMessage::currentMsg.header, "Repair");
    GameMessage::instance()->Button2Click();
    smith->currentQuote = QString::number(smith->currentQuote.toLongLong() / 2);
    smith->RepairItem(nullptr, false);
    ASSERT_TRUE(waitFor([&] { return GameMessage::instance()->isVisible(); }));
    EXPECT_TRUE(GameMessage::currentMsg.body.contains("not the price")) << GameMessage::currentMsg.body.toStdString();
    closeMessages();
    EXPECT_EQ(db("SELECT cond FROM items WHERE id=?", saddleId), 90);
    EXPECT_EQ(db("SELECT cash FROM players WHERE id=?", me), cashBefore - price);
    smith->Close();

    // A treat fed from storage: picked, then the button.
    panel->Init(horse);
    ItemListItem *apples = cellWith(panel->storageCells(), 152);
    ASSERT_NE(apples, nullptr);
    const ItemPtr stack = apples->item;
    apples->drag()->Tap();
    ASSERT_EQ(panel->equipButtonText(), "GIVE TREAT");
    panel->ClickEquipButton();
    // A horse that already has a treat asks first.
    ASSERT_TRUE(waitFor([&] { return stack->qty == 1 || GameMessage::instance()->isVisible(); }));
    if (GameMessage::instance()->isVisible())
        GameMessage::instance()->Button1Click();
    ASSERT_TRUE(waitFor([&] { return stack->qty == 1; }));
    ASSERT_TRUE(horse->GetItemOfType(ItemData::Treat));
    EXPECT_EQ(horse->GetItemOfType(ItemData::Treat)->itemID, 152);
    EXPECT_GT(horse->GetItemOfType(ItemData::Treat)->treatLeft, 0);
    EXPECT_EQ(db("SELECT quantity FROM items WHERE owner_id=? AND item_id=152", me), 1);
    EXPECT_EQ(db("SELECT treat FROM horses WHERE id=?", horseId), 2);
}
