// The science lab: price rules, quotes, the three ways to pay and what each treatment does.
#include "ItemsFixture.h"
#include "items/Science.h"

namespace {

using namespace qms::items;

TEST(SciencePrices, MoneyUpToRating30ZelcoinsAbove)
{
    struct Case
    {
        int treatment, breeding;
        qint64 amount;
        bool zelcoins;
    } cases[] = {
        {Boosters, 30, 10000, false},         {Boosters, 31, 18, true},
        {BalanceSteroids, 30, 50000, false},  {StrengthSteroids, 31, 90, true},
        {EnduranceSteroids, 0, 50000, false}, {MarePills, 0, 20000, false},
        {StallionPills, 10, 40000, false},    {LegRotation, 5, 60000, false},
        {LegBalance, 31, 450, true},          {CryoFreeze, 20, 90000, false},
        {CryoUnfreeze, 31, 270, true},        {DnaTest, 30, 60000, false},
        {DnaTest, 31, 180, true},
    };
    for (const Case &c : cases) {
        const Price p = treatmentPrice(c.treatment, c.breeding);
        EXPECT_EQ(p.amount, c.amount) << c.treatment << " at " << c.breeding;
        EXPECT_EQ(p.zelcoins, c.zelcoins) << c.treatment << " at " << c.breeding;
    }
    namespace rules = qm::proto::items::rules;
    EXPECT_EQ(rules::steroidDeathChance(0), 20);
    EXPECT_EQ(rules::steroidDeathChance(3), 50);
    EXPECT_EQ(rules::steroidDeathChance(9), 100);
    EXPECT_FLOAT_EQ(rules::salePriceEvo(30), 3000.0f / 1.8f);
}

class Lab : public ItemsFixture
{
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        mare = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=1 ORDER BY id LIMIT 1", me);
        mare2 = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=1 ORDER BY id DESC LIMIT 1", me);
        gelding = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=2 LIMIT 1", me);
        stallion = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=3 LIMIT 1", me);
        ASSERT_NE(mare, mare2);
        dbExec("UPDATE players SET vip=1 WHERE id=?", me);
    }
    Answer lab(qint64 h, int treatment, const QString &extra = {})
    {
        return call(QStringLiteral("buy-science-item.php?h=%1&i=%2%3").arg(h).arg(treatment).arg(extra));
    }
    // The quote, then the purchase with it; returns the quoted amount (-1 when none came).
    qint64 quoteAndBuy(qint64 h, int treatment, int token = 0)
    {
        const Answer q = lab(h, treatment, "&tk=0");
        EXPECT_FALSE(q.has("success")) << treatment;
        if (!q.has("quote"))
            return -1;
        const Answer a = lab(h, treatment, "&c=" + q.str("quote") + "&a=1&tk=" + n(token));
        EXPECT_EQ(a.str("success"), "1") << treatment << " " << a.str("message").toStdString();
        return q.str("quote").toLongLong();
    }
    qint64 col(const char *column, qint64 h)
    {
        return dbValue((std::string("SELECT ") + column + " FROM horses WHERE id=?").c_str(), h);
    }

    qint64 mare = 0, mare2 = 0, gelding = 0, stallion = 0;
};

TEST_F(Lab, OnlyVipPlayersAreServed)
{
    dbExec("UPDATE players SET vip=0 WHERE id=?", me);
    const qint64 start = cash();
    EXPECT_TRUE(lab(gelding, Boosters, "&c=&a=1&tk=0").has("message"));
    EXPECT_FALSE(lab(gelding, DnaTest, "&tk=0").has("quote"));
    EXPECT_EQ(cash(), start);
    EXPECT_EQ(col("boosters", gelding), 0);
}

TEST_F(Lab, BoostersAndSteroidsAreSoldAtTheClientsPrices)
{
    qint64 start = cash();
    for (const char *a : {"0", "51", "x"})
        EXPECT_TRUE(lab(gelding, Boosters, QStringLiteral("&c=&a=") + a + "&tk=0").has("message")) << a;
    EXPECT_TRUE(lab(gelding, Boosters, "&c=&a=1&tk=1").has("message")); // tokens are for cryo and DNA
    EXPECT_EQ(lab(gelding, Boosters, "&c=&a=12&tk=0").str("success"), "1");
    EXPECT_EQ(cash(), start - 120000);
    EXPECT_EQ(col("boosters", gelding), 36); // three races each

    // Above rating 30 the same treatment costs Zelcoins.
    dbExec("UPDATE horses SET breeding=31 WHERE id=?", stallion);
    start = cash();
    const qint64 zel = cash2();
    EXPECT_EQ(lab(stallion, Boosters, "&c=&a=2&tk=0").str("success"), "1");
    EXPECT_EQ(cash2(), zel - 36);
    EXPECT_EQ(cash(), start);

    // Steroids: a horse that has had eight dies for certain; the money is gone either way.
    dbExec("UPDATE horses SET roid=8 WHERE id=?", mare2);
    start = cash();
    Answer a = lab(mare2, StrengthSteroids, "&c=&a=1&tk=0");
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_TRUE(a.has("message"));
    EXPECT_EQ(col("alive", mare2), 0);
    EXPECT_EQ(cash(), start - 50000);
    EXPECT_TRUE(lab(mare2, StrengthSteroids, "&c=&a=1&tk=0").has("message")); // no treating the dead

    // A first course: either the horse gains or it dies, and it counts as treated.
    dbExec("UPDATE horses SET roid=0, strength=30, endurance=30 WHERE id=?", gelding);
    start = cash();
    EXPECT_EQ(lab(gelding, BalanceSteroids, "&c=&a=1&tk=0").str("success"), "1");
    EXPECT_EQ(cash(), start - 50000);
    EXPECT_EQ(col("roid", gelding), 1);
    if (col("alive", gelding) == 1) {
        EXPECT_EQ(col("strength", gelding), 40);
        EXPECT_EQ(col("endurance", gelding), 40);
    } else {
        EXPECT_EQ(col("alive", gelding), 0);
    }
    // Not enough money: nothing happens.
    dbExec("UPDATE players SET cash=49999 WHERE id=?", me);
    EXPECT_TRUE(lab(mare, EnduranceSteroids, "&c=&a=1&tk=0").has("message"));
    EXPECT_EQ(cash(), 49999);
}

TEST_F(Lab, QuotedTreatmentsTakeExactlyTheQuoteAndDoWhatTheySay)
{
    qint64 start = cash();
    // Birth pills are for mares only.
    EXPECT_TRUE(lab(gelding, MarePills, "&tk=0").has("message"));
    EXPECT_EQ(quoteAndBuy(mare, MarePills), 24000); // rating 2: $20,000 x 1.2
    EXPECT_EQ(col("nbirth", mare), 1);
    EXPECT_TRUE(lab(mare, StallionPills, "&tk=0").has("message")); // one pill per birth
    const qint64 stallionPills = quoteAndBuy(mare2, StallionPills);
    EXPECT_EQ(col("nbirth", mare2), 2);

    dbExec("UPDATE horses SET strength=30, endurance=51 WHERE id=?", gelding);
    const qint64 rotation = quoteAndBuy(gelding, LegRotation);
    EXPECT_EQ(col("strength", gelding), 51);
    EXPECT_EQ(col("endurance", gelding), 30);
    const qint64 balance = quoteAndBuy(gelding, LegBalance);
    EXPECT_EQ(col("strength", gelding), 41);
    EXPECT_EQ(col("endurance", gelding), 40);
    EXPECT_EQ(cash(), start - 24000 - stallionPills - rotation - balance);

    // Cryo freeze paid with a token: the horse leaves the stables with its gear back in storage.
    const qint64 saddle = give(401);
    ASSERT_EQ(call("equip-item.php?i=" + n(saddle) + "&h=" + n(stallion)).str("success"), "1");
    start = cash();
    const qint64 toks = tokens();
    EXPECT_GT(quoteAndBuy(stallion, CryoFreeze, 1), 0);
    EXPECT_EQ(tokens(), toks - 1);
    EXPECT_EQ(cash(), start);
    EXPECT_EQ(col("alive", stallion), 4);
    EXPECT_EQ(wornBy(saddle), 0);
    EXPECT_TRUE(lab(stallion, DnaTest, "&tk=0").has("message")); // frozen horses are not treated

    // The frozen-horse search lists it as the picker reads horses.
    Answer f = call("get-frozen-horses-new.php?a=0");
    EXPECT_EQ(f.str("myh0id"), n(stallion));
    EXPECT_EQ(f.str("myh0alive"), "4");
    EXPECT_FALSE(f.has("myh1id"));
    EXPECT_FALSE(call("get-frozen-horses-new.php?a=0&g=1").has("myh0id")); // not a mare
    EXPECT_TRUE(call("get-frozen-horses-new.php?a=0&g=3&amin=1&pmax=31").has("myh0id"));
    EXPECT_TRUE(call("get-frozen-horses-new.php?a=0&amin=abc").has("myh0id")); // a malformed filter matches all
    EXPECT_FALSE(call("get-frozen-horses-new.php?a=0&r=2").has("myh0id"));    // has had no steroids
    EXPECT_FALSE(call("get-frozen-horses-new.php?a=0", rival()).has("myh0id"));

    // Unfreezing needs a spare stable.
    dbExec("UPDATE players SET stable_size=3 WHERE id=?", me);
    EXPECT_FALSE(lab(stallion, CryoUnfreeze, "&tk=0").has("quote"));
    dbExec("UPDATE players SET stable_size=6 WHERE id=?", me);
    start = cash();
    const qint64 unfreeze = quoteAndBuy(stallion, CryoUnfreeze);
    EXPECT_GT(unfreeze, 0);
    EXPECT_EQ(cash(), start - unfreeze);
    EXPECT_EQ(col("alive", stallion), 1);

    // A DNA test on a horse rated above 30 costs Zelcoins.
    dbExec("UPDATE horses SET breeding=31 WHERE id=?", stallion);
    const qint64 zel = cash2();
    EXPECT_EQ(quoteAndBuy(stallion, DnaTest), 180);
    EXPECT_EQ(cash2(), zel - 180);
    EXPECT_EQ(col("dna", stallion), 1);
    EXPECT_TRUE(lab(stallion, DnaTest, "&tk=0").has("message")); // once is enough
}

TEST_F(Lab, AQuoteIsUsedOnceAndOnlyAsGiven)
{
    const Answer q = lab(gelding, DnaTest, "&tk=0");
    ASSERT_TRUE(q.has("quote"));
    const QString c = q.str("quote");
    const qint64 start = cash(), toks = tokens();
    EXPECT_TRUE(lab(gelding, DnaTest, "&c=" + n(c.toLongLong() - 1) + "&a=1&tk=0").has("message"));
    EXPECT_TRUE(lab(gelding, LegRotation, "&c=" + c + "&a=1&tk=0").has("message")); // another treatment
    EXPECT_TRUE(lab(mare, DnaTest, "&c=" + c + "&a=1&tk=0").has("message"));       // another horse
    EXPECT_TRUE(lab(gelding, DnaTest, "&c=" + c + "&a=2&tk=0").has("message"));    // one at a time
    EXPECT_EQ(cash(), start);
    EXPECT_EQ(lab(gelding, DnaTest, "&c=" + c + "&a=1&tk=1").str("success"), "1");
    EXPECT_EQ(tokens(), toks - 1);
    EXPECT_EQ(cash(), start);
    dbExec("UPDATE horses SET dna=0 WHERE id=?", gelding);
    EXPECT_TRUE(lab(gelding, DnaTest, "&c=" + c + "&a=1&tk=0").has("message")); // replayed
    EXPECT_EQ(cash(), start);

    // A quote lasts ten minutes; the rating moving since makes a new quote.
    const QString c2 = lab(gelding, DnaTest, "&tk=0").str("quote");
    dbExec("UPDATE horses SET breeding=breeding+1 WHERE id=?", gelding);
    const Answer again = lab(gelding, DnaTest, "&c=" + c2 + "&a=1&tk=0");
    EXPECT_FALSE(again.has("success"));
    EXPECT_GT(again.str("quote").toLongLong(), c2.toLongLong());
    server.advance(601 * 1000);
    EXPECT_TRUE(lab(gelding, DnaTest, "&c=" + again.str("quote") + "&a=1&tk=0").has("message"));
    EXPECT_EQ(cash(), start);
    EXPECT_EQ(col("dna", gelding), 0);
    // Without tokens a token payment is refused.
    dbExec("UPDATE players SET hbucks=0 WHERE id=?", me);
    const QString c3 = lab(gelding, DnaTest, "&tk=0").str("quote");
    EXPECT_TRUE(lab(gelding, DnaTest, "&c=" + c3 + "&a=1&tk=1").has("message"));
    EXPECT_EQ(col("dna", gelding), 0);
}

} // namespace
