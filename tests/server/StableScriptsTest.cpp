/*
 * Drives the horse scripts through HTTP and then reads the answers and the database rows, so that
 * both what the player is told and what was stored are checked. SetUp signs in the demo player,
 * sets its cash and looks up the horse ids that the tests put into query strings. An answer is
 * judged by the keys it holds: "success" for a change that went through, "price" for a quote.
 * Within a test the steps build on each other, since cooldowns, the horse's stud state and clock
 * moves carry over to the lines below.
 */
#include "ServerFixture.h"

#include <QDateTime>

#include "ServerClock.h"

// The horse care and trade scripts over HTTP, with the demo player's horses: a 6-year-old mare
// (rating 2), a 9-year-old gelding (5), a 12-year-old stallion (9), a 15-year-old mare (14).
class StableScripts : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        // A fatal failure in SetUp keeps the test body from running, so no script is called
        // without a session.
        ASSERT_FALSE(token.isEmpty());
        me = dbValue("SELECT id FROM players WHERE username='demo'");
        // Gender is 1 for a mare, 2 for a gelding and 3 for a stallion. The player has two mares,
        // and the order by age picks the 6-year-old with rating 2, not the 15-year-old.
        mare = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=1 ORDER BY age LIMIT 1", me);
        gelding = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=2 LIMIT 1", me);
        stallion = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=3 LIMIT 1", me);
        ASSERT_GT(mare, 0);
        ASSERT_GT(stallion, 0);
        dbExec("UPDATE players SET cash=100000, vip=1 WHERE id=?", me);
    }
    // Takes the script name with its query already attached and posts an empty form, signed in as
    // the demo player.
    Answer call(const QString &script) { return post(script, {}, token); }
    // Reads the row anew on each call, so a test must keep the old amount before it spends or
    // earns.
    qint64 cash() { return dbValue("SELECT cash FROM players WHERE id=?", me); }
    QString h(qint64 id) { return QString::number(id); }

    QString token;
    qint64 me = 0, mare = 0, gelding = 0, stallion = 0;
};

TEST_F(StableScripts, FeedTrainAndBrushSetTheirCooldowns)
{
    Answer a = call("feed-horse.php?h=" + h(mare));
    EXPECT_EQ(a.str("success"), "1");
    a = call("feed-horse.php?h=" + h(mare));
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.has("message"));
    a = call("get-horse.php?h=" + h(mare));
    // While the cooldown runs the flag is 0 and hfeedt holds the seconds left: 27,000 is 7.5
    // hours. The exact comparison needs a server clock that stands still between the two calls.
    EXPECT_EQ(a.str("hfeed"), "0");
    EXPECT_EQ(a.str("hfeedt"), "27000");
    EXPECT_EQ(a.str("huserid"), h(me));

    const qint64 before = cash();
    // The gelding has not been fed yet. This feed costs 5,000 and lasts 259,200 seconds, which is
    // three days.
    EXPECT_EQ(call("feed-horse-plus.php?h=" + h(gelding)).str("success"), "1");
    EXPECT_EQ(cash(), before - 5000);
    EXPECT_EQ(call("get-horse.php?h=" + h(gelding)).str("hfeedt"), "259200");

    const qint64 strength = dbValue("SELECT strength FROM horses WHERE id=?", mare);
    a = call("train-horse.php?t=1&h=" + h(mare));
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_GT(a.str("strength").toLongLong(), strength);
    // The answer must carry the stored value after training, not a figure worked out only for
    // display.
    EXPECT_EQ(a.str("strength").toLongLong(), dbValue("SELECT strength FROM horses WHERE id=?", mare));
    a = call("train-horse.php?t=2&h=" + h(mare)); // resting: no success, ratings still sent
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.has("endurance"));
    EXPECT_FALSE(call("train-horse.php?t=3&h=" + h(gelding)).has("success"));

    EXPECT_EQ(call("brush-horse2.php?h=" + h(mare)).str("success"), "1");
    // 84,600 seconds is 23.5 hours.
    EXPECT_EQ(call("get-horse.php?h=" + h(mare)).str("hbrusht"), "84600");
    // Moves the clock by exactly the feed cooldown, so the next feed also checks that the horse
    // may eat at the very second the wait ends.
    server.runOnServer([](qms::GameServer &g) { g.clock().advanceMs(27000 * 1000LL); });
    EXPECT_EQ(call("feed-horse.php?h=" + h(mare)).str("success"), "1");
}

TEST_F(StableScripts, OtherPlayersHorsesAreRefused)
{
    // Owner 0 marks a horse that belongs to the game and not to a player.
    const qint64 house = dbValue("SELECT id FROM horses WHERE owner_id=0 AND alive=1 LIMIT 1");
    ASSERT_GT(house, 0);
    // Each entry ends in "h=" so that the horse id can simply be appended; other parameters, such
    // as the stud cost, come before it.
    for (const QString &script : {QString("feed-horse.php?h="), QString("train-horse.php?t=1&h="), QString("brush-horse2.php?h="),
                                  QString("geld-horse.php?h="), QString("set-free-horse.php?h="), QString("sell-horse.php?h="),
                                  QString("sell-horse-new.php?h="), QString("stud-horse.php?cost=500&h="),
                                  QString("stud-return.php?h=")}) {
        const Answer a = call(script + h(house));
        EXPECT_FALSE(a.has("success")) << script.toStdString();
        EXPECT_TRUE(a.has("message")) << script.toStdString();
    }
    // The feed time is still 0, so the refused call wrote nothing to the horse.
    EXPECT_EQ(dbValue("SELECT feed_at FROM horses WHERE id=?", house), 0);
    // Reading is open for horses of others; the owner comes back as 0.
    EXPECT_EQ(call("get-horse.php?h=" + h(house)).str("huserid"), "0");
    EXPECT_TRUE(call("get-horse.php?h=abc").has("message"));
}

TEST_F(StableScripts, MarketSaleNeedsALicenceAndTheQuotedPrice)
{
    dbExec("UPDATE horses SET age=5 WHERE id=?", stallion);
    EXPECT_EQ(call("sell-horse.php?h=" + h(stallion)).str("fail"), "1");
    EXPECT_EQ(call("buy-seller-license.php").str("success"), "1");
    // Without p and confirm the script only quotes. The sale itself is a second call that repeats
    // the price.
    const Answer quote = call("sell-horse.php?h=" + h(stallion));
    ASSERT_TRUE(quote.has("price"));
    const QString price = quote.str("price");
    // With a quote of 2,000, for example, this asks for 20,000. It must be refused and leave the
    // horse off the market.
    const Answer cheat = call("sell-horse.php?h=" + h(stallion) + "&p=" + QString::number(price.toLongLong() * 10) + "&confirm=1");
    EXPECT_FALSE(cheat.has("success"));
    EXPECT_EQ(dbValue("SELECT stud FROM horses WHERE id=?", stallion), 0);
    // The refused attempt did not use up the quote: the right price is still accepted without
    // asking again.
    EXPECT_EQ(call("sell-horse.php?h=" + h(stallion) + "&p=" + price + "&confirm=1").str("success"), "1");
    // A stud value of 3 means for sale, and cost then holds the asking price.
    EXPECT_EQ(dbValue("SELECT stud FROM horses WHERE id=?", stallion), 3);
    EXPECT_EQ(dbValue("SELECT cost FROM horses WHERE id=?", stallion), price.toLongLong());
    // A quote is used once.
    EXPECT_FALSE(call("sell-horse.php?h=" + h(stallion) + "&p=" + price + "&confirm=1").has("success"));
    // The same script that ends a stay at stud also takes a horse off the market.
    EXPECT_EQ(call("stud-return.php?h=" + h(stallion)).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT stud FROM horses WHERE id=?", stallion), 0);
    // Sell now is closed to licence holders.
    EXPECT_FALSE(call("sell-horse-new.php?h=" + h(stallion)).has("price"));
}

TEST_F(StableScripts, SellNowPaysTheQuoteAndTheHorseLeaves)
{
    // This works because the player has bought no licence in this test; the quote comes first, as
    // with the market sale.
    const Answer quote = call("sell-horse-new.php?h=" + h(mare));
    ASSERT_TRUE(quote.has("price"));
    const qint64 price = quote.str("price").toLongLong();
    const qint64 before = cash();
    EXPECT_EQ(call("sell-horse-new.php?h=" + h(mare) + "&p=" + QString::number(price) + "&confirm=1").str("success"), "1");
    EXPECT_EQ(cash(), before + price);
    EXPECT_EQ(dbValue("SELECT owner_id FROM horses WHERE id=?", mare), 0);
    // The horse goes back to owner 0 but with alive 5, so queries for the game's active horses,
    // which ask for alive=1, do not find it.
    EXPECT_EQ(dbValue("SELECT alive FROM horses WHERE id=?", mare), 5);
    EXPECT_FALSE(call("feed-horse.php?h=" + h(mare)).has("success"));

    // A newborn gets no quote at all.
    dbExec("UPDATE horses SET age=0 WHERE id=?", gelding);
    EXPECT_FALSE(call("sell-horse-new.php?h=" + h(gelding)).has("price"));
}

TEST_F(StableScripts, BuyingAPlayersHorseMovesTheMoneyOncePerDay)
{
    dbExec("INSERT INTO players(username, cash, stable_size) VALUES('seller', 0, 5)");
    const qint64 seller = dbValue("SELECT id FROM players WHERE username='seller'");
    const qint64 horse = dbValue("SELECT id FROM horses WHERE owner_id=0 AND alive=1 ORDER BY id LIMIT 1");
    // The same order with an offset of 1 gives the next horse, so the two ids differ.
    const qint64 second = dbValue("SELECT id FROM horses WHERE owner_id=0 AND alive=1 ORDER BY id LIMIT 1 OFFSET 1");
    // Puts both horses on the market by hand, in the state that a confirmed sale leaves: stud 3
    // with the price in cost.
    dbExec("UPDATE horses SET owner_id=?, stud=3, cost=7000 WHERE id IN (?, ?)", seller, horse, second);
    // Ten places leave room beside the player's four horses, so a full stable cannot be what stops
    // a purchase.
    dbExec("UPDATE players SET stable_size=10 WHERE id=?", me);

    const qint64 before = cash();
    EXPECT_EQ(call("buy-market-player-horse.php?h=" + h(horse)).str("success"), "1");
    EXPECT_EQ(cash(), before - 7000);
    // The seller started with 0 and receives the full 7,000; nothing is held back.
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE id=?", seller), 7000);
    EXPECT_EQ(dbValue("SELECT owner_id FROM horses WHERE id=?", horse), me);
    EXPECT_EQ(dbValue("SELECT stud FROM horses WHERE id=?", horse), 0);

    // The buyer still has 93,000, so the price is no obstacle here: the wait after the first
    // purchase is, and hpurchaset reports its remaining time.
    const Answer again = call("buy-market-player-horse.php?h=" + h(second));
    EXPECT_FALSE(again.has("success"));
    EXPECT_GT(call("get-horse.php?h=" + h(second)).str("hpurchaset").toLongLong(), 0);
    EXPECT_EQ(cash(), before - 7000);

    // Without the cash nothing changes hands.
    server.runOnServer([](qms::GameServer &g) { g.clock().advanceMs(86401 * 1000LL); });
    // A day and one second have passed, so the purchase wait is over and 100 against a price of
    // 7,000 is what decides.
    dbExec("UPDATE players SET cash=100 WHERE id=?", me);
    EXPECT_FALSE(call("buy-market-player-horse.php?h=" + h(second)).has("success"));
    EXPECT_EQ(dbValue("SELECT owner_id FROM horses WHERE id=?", second), seller);
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE id=?", seller), 7000);
}

TEST_F(StableScripts, StudFeeWithinTheRatingsRangeThenGeld)
{
    // Rating 9: 600,000 to 1,499,999.
    EXPECT_FALSE(call("stud-horse.php?h=" + h(stallion) + "&cost=100").has("success"));
    // The fee lies inside the stallion's range, but the horse is a mare.
    EXPECT_FALSE(call("stud-horse.php?h=" + h(mare) + "&cost=700000").has("success"));
    EXPECT_EQ(call("stud-horse.php?p=1&h=" + h(stallion) + "&cost=700000").str("success"), "1");
    // A stud value of 2 means at stud, and cost now holds the fee. The column is shared with the
    // market price.
    EXPECT_EQ(dbValue("SELECT stud FROM horses WHERE id=?", stallion), 2);
    EXPECT_EQ(dbValue("SELECT cost FROM horses WHERE id=?", stallion), 700000);
    EXPECT_FALSE(call("geld-horse.php?h=" + h(stallion)).has("success")); // busy at stud
    EXPECT_EQ(call("stud-return.php?h=" + h(stallion)).str("success"), "1");
    // Above rating 30 the fee is fixed, whatever the request says.
    dbExec("UPDATE horses SET breeding=31 WHERE id=?", stallion);
    EXPECT_EQ(call("stud-horse.php?h=" + h(stallion) + "&cost=1").str("success"), "1");
    EXPECT_EQ(dbValue("SELECT cost FROM horses WHERE id=?", stallion), 270);
    // The horse has to come home first, since gelding is refused while it is at stud.
    call("stud-return.php?h=" + h(stallion));
    EXPECT_EQ(call("geld-horse.php?h=" + h(stallion)).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT gender FROM horses WHERE id=?", stallion), 2);
}

TEST_F(StableScripts, SetFreeProgenyAndPedigree)
{
    dbExec("UPDATE horses SET sire=?, dam=? WHERE id=?", stallion, mare, gelding);
    Answer a = call("get-horse-pedigree-tree.php?h=" + h(gelding));
    // Level 0 holds the parents, the sire as h0 and the dam as h1.
    EXPECT_EQ(a.str("l0h0hid"), h(stallion));
    EXPECT_EQ(a.str("l0h1hid"), h(mare));
    EXPECT_EQ(a.str("l0h0name"), call("get-horse.php?h=" + h(stallion)).str("hname"));
    a = call("get-horse-progeny.php?h=" + h(stallion) + "&g=3");
    EXPECT_EQ(a.str("h0id"), h(gelding));
    // The gelding is the only foal, so the list ends after h0.
    EXPECT_FALSE(a.has("h1id"));

    EXPECT_EQ(call("set-free-horse.php?h=" + h(gelding)).str("success"), "1");
    // The row stays in the table; only the alive value takes the horse out of the stable.
    EXPECT_EQ(dbValue("SELECT alive FROM horses WHERE id=?", gelding), 2);
    // The quotes make the search match a whole value: id 5 is not found inside "15".
    EXPECT_FALSE(call("get-stable-horses.php").body.contains(("\"" + h(gelding) + "\"").toUtf8()));
}

TEST_F(StableScripts, WinterRaceOnlyInDecemberAndThenWaits)
{
    EXPECT_FALSE(call("winter-race.php?h=" + h(mare)).has("raceid")); // January
    // The time is local, and noon on the 20th stays in December in every time zone.
    const qint64 dec = QDateTime(QDate(2027, 12, 20), QTime(12, 0)).toMSecsSinceEpoch();
    server.runOnServer([dec](qms::GameServer &g) { g.clock().setFixed(dec); });
    token = signInDemo(); // a year on, the old session has run out
    dbExec("UPDATE players SET country_id=(SELECT MIN(id) FROM countries) WHERE id=?", me);
    const Answer a = call("winter-race.php?h=" + h(mare));
    ASSERT_TRUE(a.has("raceid")) << a.body.toStdString();
    // The gelding has not entered, so a wait kept per horse would not stop it.
    EXPECT_FALSE(call("winter-race.php?h=" + h(gelding)).has("raceid"));
}

// Feeding a healthy horse keeps it "Good": health is 1 to 3, and a save fed past it reads as good.
TEST_F(StableScripts, FeedingKeepsHealthWithinItsScale)
{
    dbExec("UPDATE horses SET health=3 WHERE id=?", mare);
    EXPECT_EQ(call("feed-horse.php?h=" + h(mare)).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT health FROM horses WHERE id=?", mare), 3);
    EXPECT_EQ(call("train-horse.php?t=1&h=" + h(mare)).str("success"), "1");
    EXPECT_EQ(call("get-horse.php?h=" + h(mare)).str("hhealth"), "3");

    // Written straight to the row to get a value above the scale; the answer must cap 5 to 3 when
    // reading.
    dbExec("UPDATE horses SET health=5 WHERE id=?", gelding);
    EXPECT_EQ(call("get-horse.php?h=" + h(gelding)).str("hhealth"), "3");
}
