// The shop: the day's stock, the VIP gates, treat quantities and delivery into storage.
#include "ItemsFixture.h"
#include "items/Shop.h"

namespace {

class Shop : public ItemsFixture
{
protected:
    struct Entry
    {
        QString id, sid, type, level, cost, desc;
    };
    // Reads si0id, si1id and so on until the first missing index, so a gap in the numbering would
    // end the list early.
    std::vector<Entry> stock()
    {
        const Answer a = call("get-shop-items.php");
        std::vector<Entry> out;
        for (int i = 0; a.has("si" + std::to_string(i) + "id"); ++i) {
            const std::string p = "si" + std::to_string(i);
            out.push_back({a.str(p + "id"), a.str(p + "sid"), a.str(p + "type"), a.str(p + "level"), a.str(p + "cost"),
                           a.str(p + "desc")});
        }
        return out;
    }
    // Skips free entries, because callers compare cash before and after a purchase. When nothing
    // matches, the failure is not fatal and the caller goes on with an empty entry.
    Entry first(const std::vector<Entry> &s, const char *type)
    {
        for (const Entry &e : s)
            if (e.type == QLatin1String(type) && e.cost != "0")
                return e;
        ADD_FAILURE() << "no item of type " << type;
        return {};
    }
    // Sends both the item id and the shelf entry's sid. The quantity and a saddle's colours come
    // in through extra, which must start with an ampersand.
    Answer buy(const Entry &e, const QString &extra = {}) { return call("buy-shop-perma-item.php?i=" + e.id + "&sid=" + e.sid + extra); }
};

TEST_F(Shop, TheDaysStockIsTheSameAllDayAndNewTheNextDay)
{
    const auto today = stock();
    ASSERT_GE(today.size(), 12u);
    for (const Entry &e : today) {
        EXPECT_FALSE(e.desc.isEmpty()) << e.id.toStdString();
        EXPECT_GE(e.cost.toLongLong(), 0);
    }
    // The clock starts at 1,800,000,000 s, which is 28,800 s into a UTC day, so one hour later it
    // is still the same day.
    server.advance(3600 * 1000);
    const auto later = stock();
    ASSERT_EQ(later.size(), today.size());
    for (size_t i = 0; i < today.size(); ++i) {
        EXPECT_EQ(later[i].id, today[i].id);
        EXPECT_EQ(later[i].level, today[i].level);
        EXPECT_EQ(later[i].cost, today[i].cost);
    }
    // The stock draw is a function of the day alone.
    bool changed = false;
    // Over HTTP only the current day's stock can be seen, so the draw for other days is called
    // directly on the server thread.
    server.runOnServer([&](qms::GameServer &g) {
        const qint64 day = g.clock().now() / 86400;
        const auto a = qms::items::shopStock(g.context(), day), b = qms::items::shopStock(g.context(), day);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].catalogueId, b[i].catalogueId);
        // Two days may happen to draw the same items, so up to five following days are tried and
        // the search stops at the first difference.
        for (qint64 d = day + 1; d < day + 6 && !changed; ++d) {
            const auto c = qms::items::shopStock(g.context(), d);
            for (size_t i = 0; i < std::min(a.size(), c.size()); ++i)
                changed |= a[i].catalogueId != c[i].catalogueId;
        }
    });
    EXPECT_TRUE(changed);

    // Yesterday's shelf cannot be bought from once the day has turned.
    const Entry shoe = first(today, "2");
    // The shoe was read from the first day's list, so its sid is out of date after this step.
    server.advance(86400LL * 1000);
    EXPECT_TRUE(buy(shoe, "&q=1").has("message"));
}

TEST_F(Shop, SaddlesAndLicencesAreForVipPlayersOnly)
{
    const auto s = stock();
    const Entry saddle = first(s, "1"), licence = first(s, "5");
    // The colours travel as decimal numbers: 16711680 is 0xFF0000, 16777215 is 0xFFFFFF and 255 is
    // 0x0000FF. The checks below find col3 to col5 in special1 to special3.
    const QString colours = "&q=1&col3=16711680&col4=16777215&col5=255";
    const qint64 start = cash();
    ASSERT_EQ(dbValue("SELECT vip FROM players WHERE id=?", me), 0); // the demo player is not VIP
    EXPECT_TRUE(buy(saddle, colours).has("message"));
    EXPECT_TRUE(buy(licence, "&q=1").has("message"));
    EXPECT_EQ(cash(), start);

    server.runOnServer([](qms::GameServer &g) { ASSERT_TRUE(qms::setPlayerVip(g.db(), "DEMO", true)); });
    EXPECT_TRUE(buy(saddle, "&q=1").has("message")); // the colours come from the designer
    EXPECT_EQ(buy(saddle, colours).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT special1 FROM items WHERE owner_id=? AND item_id=?", me, saddle.id.toInt()), 0xFF0000);
    EXPECT_EQ(dbValue("SELECT special2 FROM items WHERE owner_id=? AND item_id=?", me, saddle.id.toInt()), 0xFFFFFF);
    EXPECT_EQ(dbValue("SELECT special3 FROM items WHERE owner_id=? AND item_id=?", me, saddle.id.toInt()), 0x0000FF);
    EXPECT_EQ(dbValue("SELECT level FROM items WHERE owner_id=? AND item_id=?", me, saddle.id.toInt()), saddle.level.toInt());
    EXPECT_EQ(buy(licence, "&q=1").str("success"), "1");
    // Exactly one saddle and one licence are paid for; the three refused attempts leave no trace
    // in the cash.
    EXPECT_EQ(cash(), start - saddle.cost.toLongLong() - licence.cost.toLongLong());
    // A licence works at once: the stables know it.
    const qint64 days = licence.id == "300" ? 7 : 2;
    // The clock has not moved in this test, so the end is exact: with item 300 it is 1,800,000,000
    // + 7 * 86,400 = 1,800,604,800.
    EXPECT_EQ(dbValue("SELECT license_until FROM stable_players WHERE player_id=?", me), 1'800'000'000LL + days * 86400);
}

TEST_F(Shop, TreatsComeOneToTenAtATimeAndCostExactlyThat)
{
    const Entry treat = first(stock(), "3");
    const qint64 price = treat.cost.toLongLong();
    const qint64 start = cash();
    // 0 and 11 lie just outside the range, and the rest are negative, not a number or not whole.
    // None of them may cost anything.
    for (const char *q : {"0", "11", "-1", "x", "2.5"})
        EXPECT_TRUE(buy(treat, QStringLiteral("&q=") + q).has("message")) << q;
    EXPECT_EQ(cash(), start);
    EXPECT_EQ(buy(treat, "&q=10").str("success"), "1");
    EXPECT_EQ(buy(treat, "&q=1").str("success"), "1");
    EXPECT_EQ(cash(), start - 11 * price);
    // The purchases of ten and one end up in the same row with quantity 11, not in two rows.
    EXPECT_EQ(dbValue("SELECT quantity FROM items WHERE owner_id=? AND item_id=?", me, treat.id.toInt()), 11);
    const Answer items = call("get-user-items.php");
    EXPECT_EQ(items.str("itm0qty"), "11");

    // Other items come one at a time; too little cash buys nothing.
    const Entry shoe = first(stock(), "2");
    EXPECT_TRUE(buy(shoe, "&q=2").has("message"));
    // One unit below the price is the closest amount that must still be refused.
    dbExec("UPDATE players SET cash=? WHERE id=?", shoe.cost.toLongLong() - 1, me);
    EXPECT_TRUE(buy(shoe, "&q=1").has("message"));
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM items WHERE owner_id=? AND item_id=?", me, shoe.id.toInt()), 0);
    // An entry's id names one item: another id with it is refused.
    EXPECT_TRUE(call("buy-shop-perma-item.php?i=999&sid=" + shoe.sid + "&q=1").has("message"));
}

TEST_F(Shop, AFreeItemIsFreeOnceADay)
{
    // Find a day whose shelves hold the free item and move the clock there.
    qint64 freeDay = 0, today = 0;
    // Looks at today and the next 39 days. freeDay stays 0 when no free item turns up, which the
    // assertion after the search reports.
    server.runOnServer([&](qms::GameServer &g) {
        today = g.clock().now() / 86400;
        for (qint64 d = today; d < today + 40 && !freeDay; ++d)
            for (const auto &e : qms::items::shopStock(g.context(), d))
                if (e.cost == 0)
                    freeDay = d;
    });
    ASSERT_GT(freeDay, 0);
    // Moves by whole days and so keeps the time of day; if today already has the item, the clock
    // moves by zero.
    server.advance((freeDay - today) * 86400LL * 1000);
    const auto s = stock();
    // first() cannot be used here, since it passes over entries that cost 0.
    const auto it = std::find_if(s.begin(), s.end(), [](const Entry &e) { return e.cost == "0"; });
    ASSERT_NE(it, s.end());
    const qint64 start = cash();
    EXPECT_EQ(buy(*it, "&q=1").str("success"), "1");
    EXPECT_TRUE(buy(*it, "&q=1").has("message"));
    EXPECT_EQ(cash(), start);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM items WHERE owner_id=? AND item_id=?", me, it->id.toInt()), 1);
}

} // namespace
