/*
 * Searches the horse market over HTTP, buys from the listings and checks balances and ownership in
 * the database. Listings come back as numbered keys, mh0id, mh1id and so on, so the tests walk
 * them until an index is missing. A purchase uses the id and cost taken from an earlier search,
 * which ties the amount charged to the price shown. New horses are bought here with cash or cash2,
 * while horses offered by players are only listed.
 */
#include "ServerFixture.h"

// The horse market: new horses bred by the game and bought at once, players' horses for sale.
class Market : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        me = dbValue("SELECT id FROM players WHERE username='demo'");
        // Eight places leave room beside the horses already owned, and both balances are set to
        // known values so that later checks can subtract a price from them.
        dbExec("UPDATE players SET cash=1000000, cash2=5000, stable_size=8 WHERE id=?", me);
    }
    // pr picks the price range and a the kind of horse: the tests use a=0 for new ones, 1 for
    // players' horses, 2 and 3 for mares and stallions among those, and 5 for the ones paid in
    // cash2.
    Answer search(int pr, int a) { return post(QStringLiteral("get-market-horses.php?pr=%1&a=%2").arg(pr).arg(a), {}, token); }
    qint64 cash() { return dbValue("SELECT cash FROM players WHERE id=?", me); }

    QString token;
    qint64 me = 0;
};

TEST_F(Market, NewHorsesArePricedByRatingsAndBoughtOnce)
{
    Answer a = search(1, 0);
    ASSERT_TRUE(a.has("mh0id")) << a.body.toStdString();
    int n = 0;
    for (; a.has("mh" + std::to_string(n) + "id"); ++n) {
        const std::string p = "mh" + std::to_string(n);
        EXPECT_EQ(a.str(p + "age"), "0");
        EXPECT_EQ(a.str(p + "name"), "");
        EXPECT_EQ(a.str(p + "breeder"), "Quellmare");
        EXPECT_LE(a.str(p + "breeding").toInt(), 12);
        EXPECT_GT(a.str(p + "cost").toLongLong(), 0);
    }
    EXPECT_EQ(n, 12);
    // The same stock until it is bought or a game day passes.
    EXPECT_EQ(search(1, 0).str("mh0id"), a.str("mh0id"));

    // A price range keeps to its bounds ($10,000 to $50,000).
    const Answer mid = search(3, 0);
    for (int i = 0; mid.has("mh" + std::to_string(i) + "id"); ++i) {
        const qint64 c = mid.str("mh" + std::to_string(i) + "cost").toLongLong();
        // Both bounds are inclusive, so a horse at exactly 10000 or 50000 belongs to this range.
        EXPECT_GE(c, 10000);
        EXPECT_LE(c, 50000);
    }

    const qint64 horse = a.str("mh0id").toLongLong(), price = a.str("mh0cost").toLongLong();
    const qint64 before = cash();
    EXPECT_EQ(post(QStringLiteral("buy-market-horse.php?h=%1").arg(horse), {}, token).str("success"), "1");
    EXPECT_EQ(cash(), before - price);
    // One count covers the whole handover: it is 1 only if the row has the new owner, is alive,
    // has age 0 and is still uncoloured.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE id=? AND owner_id=? AND alive=1 AND colored=0 AND age=0", horse, me), 1);
    // The same id a second time must be refused without charging again, hence the repeated balance
    // check.
    EXPECT_FALSE(post(QStringLiteral("buy-market-horse.php?h=%1").arg(horse), {}, token).has("success"));
    EXPECT_EQ(cash(), before - price);
    // The stock is made up again.
    const Answer after = search(1, 0);
    for (int i = 0; after.has("mh" + std::to_string(i) + "id"); ++i)
        EXPECT_NE(after.str("mh" + std::to_string(i) + "id").toLongLong(), horse);
}

TEST_F(Market, EvoHorsesCostZelcoinsAndFullStablesRefuse)
{
    const Answer a = search(1, 5);
    ASSERT_TRUE(a.has("mh0id"));
    EXPECT_EQ(a.str("mh0breeding"), "31");
    const qint64 price = a.str("mh0cost").toLongLong();
    // The price has to lie strictly between 0 and the 5000 in cash2, otherwise the purchase below
    // would prove nothing about the deduction.
    ASSERT_GT(price, 0);
    ASSERT_LT(price, 5000);
    const qint64 dollars = cash();
    EXPECT_EQ(post(QStringLiteral("buy-market-horse.php?h=") + a.str("mh0id"), {}, token).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT cash2 FROM players WHERE id=?", me), 5000 - price);
    // Paying in cash2 must leave the dollar balance alone.
    EXPECT_EQ(cash(), dollars);

    // With 4 + 1 = 5 horses and a size of 5 there is no place left, so the next purchase must fail
    // and cash2 must stay at 5000 - price.
    dbExec("UPDATE players SET stable_size=5 WHERE id=?", me); // four horses and the new one
    const Answer b = post(QStringLiteral("buy-market-horse.php?h=") + a.str("mh1id"), {}, token);
    EXPECT_FALSE(b.has("success"));
    EXPECT_EQ(dbValue("SELECT cash2 FROM players WHERE id=?", me), 5000 - price);
}

TEST_F(Market, PlayersHorsesForSaleAreListedForOthers)
{
    dbExec("INSERT INTO players(username, cash, created) VALUES('seller', 0, 0)");
    const qint64 seller = dbValue("SELECT id FROM players WHERE username='seller'");
    // The values are chosen for the searches below: gender 1 is found among mares, and a cost of
    // 20000 lies above the $10,000 limit of range 2.
    dbExec("INSERT INTO horses(owner_id, name, colored, age, gender, breeding, col1, col2, col3, col4, col5, strength, "
           "endurance, start_strength, start_endurance, stud, cost) VALUES(?, 'For Sale Sally', 1, 5, 1, 4, 1,2,3,4,5, 30,30,30,30, 3, 20000)",
           seller);
    const qint64 sally = dbValue("SELECT id FROM horses WHERE name='For Sale Sally'");
    Answer a = search(1, 1);
    EXPECT_EQ(a.str("mh0id").toLongLong(), sally);
    EXPECT_EQ(a.str("mh0cost"), "20000");
    EXPECT_EQ(a.str("mh0age"), "5");
    EXPECT_EQ(search(1, 2).str("mh0id").toLongLong(), sally);  // mares
    EXPECT_FALSE(search(1, 3).has("mh0id"));                   // stallions
    EXPECT_FALSE(search(2, 1).has("mh0id"));                   // under $10,000
    // Bought from the horse panel, not here.
    EXPECT_FALSE(post(QStringLiteral("buy-market-horse.php?h=%1").arg(sally), {}, token).has("success"));
    // The seller does not see their own horse.
    dbExec("UPDATE horses SET owner_id=? WHERE id=?", me, sally);
    // This search listed the horse before. Only owner_id has changed since, so ownership alone
    // must hide it.
    EXPECT_FALSE(search(1, 1).has("mh0id"));
}
