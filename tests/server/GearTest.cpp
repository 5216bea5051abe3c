// What a horse's saddle and shoes do in a race, and what a race does to them.
#include "ItemsFixture.h"
#include "items/GearEffects.h"
#include "race/RaceEngine.h"

namespace {

using namespace qms::race;

// The baseline the table below is built around. Some rows expect no help because this runner is a
// mare (gender 1) with wins; changing those values changes which gear applies.
Runner plainRunner()
{
    Runner r;
    r.strength = 40;
    r.endurance = 40;
    r.gender = 1;
    r.wins = 2;
    return r;
}

TEST(GearEffects, EachItemCountsOnlyWhereItsEffectApplies)
{
    RaceSetup race;
    race.length = 1600;
    race.trackCondition = 2; // good going
    race.fieldSize = 12;
    // Score without gear in the same race. It is the yardstick for each row, so the race must not
    // change between here and the loop.
    const double bare = abilityScore(plainRunner(), race);
    struct Case
    {
        int item, level;
        bool helps;
        const char *why;
    } cases[] = {
        {101, 1, true, "gold plated: endurance"},
        {102, 1, true, "carbon fibre: strength"},
        {105, 1, true, "good-going shoe on good going"},
        {104, 1, false, "fast-going shoe on good going"},
        {109, 1, false, "gelding boost on a mare"},
        {110, 1, false, "small-field boost in a field of twelve"},
        {111, 1, true, "mid distance at 1600 m"},
        {112, 1, false, "open-race boost in a race that is not open"},
        {410, 1, true, "++str ++end"},
        {413, 1, false, "group 1 boost outside group 1"},
        {418, 1, false, "poor-form boost on a winner"},
        {103, 3, false, "training shoe: nothing on the track"},
        {411, 1, false, "prize saddle: pays, does not run faster"},
    };
    for (const Case &c : cases) {
        // A fresh runner for each row keeps gear from adding up. The comparison is strict, so an
        // item that does not apply may leave the score equal but not raise it.
        Runner r = plainRunner();
        r.gear[0] = Gear{c.item, c.level};
        EXPECT_EQ(abilityScore(r, race) > bare, c.helps) << c.why;
    }
    // Better levels give more.
    Runner low = plainRunner(), high = plainRunner();
    low.gear[1] = Gear{102, 1};
    high.gear[1] = Gear{102, 5};
    EXPECT_GT(abilityScore(high, race), abilityScore(low, race));
    // The flame saddle trades endurance for strength: it helps a sprint more than a long race.
    Runner flame = plainRunner();
    flame.gear[0] = Gear{408, 1};
    RaceSetup sprint = race, stayers = race;
    sprint.length = 1000;
    stayers.length = 2400;
    // Distance changes the bare score too, so the gains over a bare runner are compared at each
    // length, not the scores themselves.
    EXPECT_GT(abilityScore(flame, sprint) - abilityScore(plainRunner(), sprint),
              abilityScore(flame, stayers) - abilityScore(plainRunner(), stayers));
    // Snow runs like heavy going.
    Runner heavy = plainRunner();
    heavy.gear[1] = Gear{108, 1};
    RaceSetup snow = race;
    snow.trackCondition = 6;
    EXPECT_GT(abilityScore(heavy, snow), abilityScore(plainRunner(), snow));
}

class GearWear : public ItemsFixture
{
protected:
    int status(qint64 race) { return int(dbValue("SELECT status FROM races WHERE id=?", race)); }
    // The step limit keeps a stuck race from hanging the test. The ASSERT only leaves this helper:
    // the test is marked as failed, but its caller carries on.
    void runUntil(qint64 race, int wanted)
    {
        for (int i = 0; i < 4000 && status(race) < wanted; ++i)
            server.advance(250);
        ASSERT_GE(status(race), wanted);
    }
};

// Two worlds from one seed, the same race and horse: the one wearing the gear gets the shorter odds.
TEST_F(GearWear, GearCountsInTheOddsOfTheHorseWearingIt)
{
    // Captures by reference, so the second call works on the restarted server with the new token.
    // Gear has to be on the horse before the call, because the horse is entered inside it.
    auto winOdds = [&] {
        const qint64 country = dbValue("SELECT country_id FROM players WHERE id=?", me);
        call("get-races.php");
        const qint64 race = dbValue("SELECT id FROM races WHERE cid=? AND status=1 ORDER BY start_ms LIMIT 1", country);
        dbExec("UPDATE races SET spec1=1, spec2=0 WHERE id=?", race);
        dbExec("UPDATE horses SET strength=45, endurance=45, breeding=20 WHERE id=?", horse); // a contender
        EXPECT_TRUE(call(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(horse)).has("success"));
        runUntil(race, 2);
        // dbValue returns whole numbers, so the odds are scaled by 100 to keep two decimals: 3.75
        // is read as 375.
        return dbValue("SELECT CAST(win * 100 AS INTEGER) FROM race_entries WHERE race_id=? AND horse_id=?", race, horse);
    };
    const qint64 bare = winOdds();

    server.stop();
    QTemporaryDir second;
    qms::EmbeddedServer::Options o;
    o.dbPath = second.filePath(QStringLiteral("world.sqlite"));
    // The ids in me and horse come from the first world and are used again in this one, so both
    // worlds must be generated alike.
    o.seed = 1234;
    o.timeScale = 20;
    o.demoPassword = QString::fromUtf8(kDemoPassword);
    o.passwordIterations = 1000;
    o.fixedClock = true;
    o.startMs = 1'800'000'000'000;
    base = server.start(o);
    ASSERT_FALSE(base.isEmpty());
    token = signInDemo();
    dbExec("UPDATE players SET cash=1000000, cash2=1000, hbucks=5 WHERE id=?", me);
    const qint64 saddle = give(410, 5);
    ASSERT_EQ(call("equip-item.php?i=" + n(saddle) + "&h=" + n(horse)).str("success"), "1");
    const qint64 geared = winOdds();
    EXPECT_GT(bare, 0);
    // Shorter odds are a smaller number: the geared horse is the stronger favourite.
    EXPECT_LT(geared, bare);
}

TEST_F(GearWear, ARaceWearsTheGearAndAnItemAtZeroIsBroken)
{
    const qint64 saddle = give(401), shoe = give(102);
    ASSERT_EQ(call("equip-item.php?i=" + n(saddle) + "&h=" + n(horse)).str("success"), "1");
    ASSERT_EQ(call("equip-item.php?i=" + n(shoe) + "&h=" + n(horse)).str("success"), "1");
    // With only 3 left, one race is enough to use up the shoe, and its condition must stop at 0
    // instead of going negative. The saddle, left as given, ends at 95.
    dbExec("UPDATE items SET cond=3 WHERE id=?", shoe);
    const qint64 country = dbValue("SELECT country_id FROM players WHERE id=?", me);
    call("get-races.php"); // the country's races are made when first asked for
    const qint64 race = dbValue("SELECT id FROM races WHERE cid=? AND status=1 ORDER BY start_ms LIMIT 1", country);
    ASSERT_GT(race, 0);
    dbExec("UPDATE races SET spec1=1, spec2=0 WHERE id=?", race);
    ASSERT_TRUE(call(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(horse)).has("success"));
    runUntil(race, 4);
    EXPECT_EQ(cond(saddle), 95);
    EXPECT_EQ(cond(shoe), 0);
    // Broken: it stays on the horse, cannot be put on again, and the blacksmith lists it.
    EXPECT_EQ(wornBy(shoe), horse);
    const Answer items = call("get-user-items.php");
    bool listed = false;
    // Item fields are numbered from 0 without gaps, so the first missing id ends the list.
    for (int i = 0; items.has("itm" + std::to_string(i) + "id"); ++i)
        listed |= items.str("itm" + std::to_string(i) + "eid") == n(shoe) && items.str("itm" + std::to_string(i) + "cond") == "0";
    EXPECT_TRUE(listed);
}

TEST_F(GearWear, PrizeSaddlesPayOnlyWhileTheyWork)
{
    const qint64 saddle = give(411);
    // Puts the saddle on directly in the database, without going through equip-item.php.
    dbExec("UPDATE items SET horse_id=? WHERE id=?", horse, saddle);
    const qint64 start = cash();
    qint64 paid = 0;
    // The result comes back through the captured variable, so it can only be read once runOnServer
    // has finished the lambda.
    server.runOnServer([&](qms::GameServer &g) { paid = qms::items::afterRace(g.context(), horse, me, 1, 1000, false); });
    // A tenth of the 1000 prize. afterRace both returns the bonus and credits it to the player, as
    // the cash check shows.
    EXPECT_EQ(paid, 100);
    EXPECT_EQ(cash(), start + 100);
    EXPECT_EQ(cond(saddle), 95);
    // Broken gear pays nothing, and another race does not push its condition below 0.
    dbExec("UPDATE items SET cond=0 WHERE id=?", saddle);
    server.runOnServer([&](qms::GameServer &g) { paid = qms::items::afterRace(g.context(), horse, me, 1, 1000, false); });
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(cash(), start + 100);
    EXPECT_EQ(cond(saddle), 0);

    // The cup saddle lifts both ratings on a cup win.
    const qint64 cup = give(417);
    dbExec("UPDATE items SET horse_id=? WHERE id=?", other, cup);
    dbExec("UPDATE horses SET strength=40, endurance=40 WHERE id=?", other);
    server.runOnServer([&](qms::GameServer &g) { qms::items::afterRace(g.context(), other, me, 1, 500, true); });
    // The ratings add up to 80 before the race, so the cup win is worth 4 points over the two.
    EXPECT_EQ(dbValue("SELECT strength + endurance FROM horses WHERE id=?", other), 84);
}

TEST_F(GearWear, TrainingGearAddsToATrainingSession)
{
    // Without a treat a session gains 1 or 2 points; with a training shoe 2 or 3.
    const qint64 shoe = give(103);
    ASSERT_EQ(call("equip-item.php?i=" + n(shoe) + "&h=" + n(horse)).str("success"), "1");
    dbExec("UPDATE horses SET strength=30, treat_left=0, train_at=0 WHERE id=?", horse);
    ASSERT_EQ(call("train-horse.php?t=1&h=" + n(horse)).str("success"), "1");
    // 30 plus the smallest gain with the shoe, 2, is 32.
    EXPECT_GE(dbValue("SELECT strength FROM horses WHERE id=?", horse), 32);
}

} // namespace
