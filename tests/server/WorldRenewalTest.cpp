/*
 * Moves the world forward in time and checks that its stock of horses and races keeps itself in
 * order, and that horses race only in countries that suit their rating. The tests write rows
 * directly to bring about a rare state, then call server.advance or the renewal itself and read
 * the rows back. SetUp signs in and advances by one millisecond before a test looks anything up.
 */
#include "ServerFixture.h"

#include "breeding/Genetics.h"
#include "breeding/WorldRenewal.h"

// A world that does not wear out: horses age, the game's horses are replaced, and no race runs
// with fewer than four horses. Time scale 20: a day of age is 4320 real seconds.
class WorldRenewal : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        me = dbValue("SELECT id FROM players WHERE username='demo'");
        server.advance(1);
    }
    qint64 age(qint64 horse) { return dbValue("SELECT age FROM horses WHERE id=?", horse); }
    // 86,400 seconds divided by the time scale of 20 gives 4,320 real seconds, here 4,320,000 ms.
    static constexpr qint64 kDayMs = 4320 * 1000;

    QString token;
    qint64 me = 0;
};

TEST_F(WorldRenewal, HorsesAgeADayPerGameDayExceptFrozenOnes)
{
    const qint64 mare = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=1 ORDER BY id LIMIT 1", me);
    const qint64 frozen = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=2 LIMIT 1", me);
    const qint64 house = dbValue("SELECT id FROM horses WHERE owner_id=0 AND alive=1 ORDER BY id LIMIT 1");
    // An alive value of 4 is the frozen state, in which age stands still.
    dbExec("UPDATE horses SET alive=4 WHERE id=?", frozen);
    const qint64 a0 = age(mare), f0 = age(frozen), h0 = age(house);
    // One second short of a day must change nothing; the next 1,000 ms complete the day.
    server.advance(kDayMs - 1000);
    EXPECT_EQ(age(mare), a0);
    server.advance(1000);
    EXPECT_EQ(age(mare), a0 + 1);
    EXPECT_EQ(age(house), h0 + 1);
    EXPECT_EQ(age(frozen), f0);
    // A stopped server catches up on every day it missed, once.
    server.advance(3 * kDayMs);
    // One day from before plus three at once makes four.
    EXPECT_EQ(age(mare), a0 + 4);
    server.advance(1);
    EXPECT_EQ(age(mare), a0 + 4);
    EXPECT_EQ(age(frozen), f0);
}

TEST_F(WorldRenewal, WornOutComputerHorsesRetireAndNewbornsReplaceThem)
{
    // Picks a horse of rating 7 that is not entered in a race still to be finished, which is one
    // with a status below 4.
    const qint64 worn = dbValue("SELECT h.id FROM horses h WHERE h.owner_id=0 AND h.alive=1 AND h.breeding=7 AND NOT EXISTS "
                                "(SELECT 1 FROM race_entries e JOIN races r ON r.id=e.race_id WHERE e.horse_id=h.id AND r.status<4) "
                                "ORDER BY h.id LIMIT 1");
    ASSERT_GT(worn, 0);
    const qint64 living = dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1 AND breeding=7");
    // Sets the count to exactly the limit, so reaching it must be enough to retire.
    dbExec("UPDATE horses SET races=? WHERE id=?", qms::breeding::kComputerRetireRaces, worn);
    // Clears the stored time of the next renewal, so that the call below is not put off until
    // then.
    dbExec("DELETE FROM world_meta WHERE key='breeding.renew_at'");
    server.runOnServer([](qms::GameServer &g) { qms::breeding::renewComputerHorses(g.context()); });
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE id=? AND alive=1", worn), 0);
    // The count within the rating is unchanged: the retired horse was replaced by one of its own
    // rating.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1 AND breeding=7"), living);
    // Compares newborns that are unraced, coloured and named with all newborns, so a single
    // unfinished one breaks the equality. It would also hold at 0 and 0, which is why the next
    // check asks for at least one.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1 AND breeding=7 AND age=0 AND races=0 "
                      "AND colored=1 AND name<>''"),
              dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1 AND breeding=7 AND age=0"));
    EXPECT_GE(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1 AND breeding=7 AND age=0 AND races=0"), 1);
}

// Every computer horse has won and left Group 3: the starter countries' No Wins races still run
// full enough, with newborns the world breeds for them.
TEST_F(WorldRenewal, RacesNeverRunShortWhenTheWorldsHorsesAreWornOut)
{
    dbExec("UPDATE horses SET wins=5, group_no=1 WHERE owner_id=0");
    const qint64 before = dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1");
    // 120 steps of 3 seconds are six real minutes, or two hours of game time, taken in small steps
    // so that races come due along the way.
    for (int i = 0; i < 120; ++i)
        server.advance(3000);
    // Enough races must have got this far, or the check for short fields below would pass on an
    // empty set.
    EXPECT_GT(dbValue("SELECT COUNT(*) FROM races r JOIN countries c ON c.id=r.cid WHERE c.creq=4 AND r.status>=2"), 5);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM races WHERE status>=2 AND runners<4"), 0);
    EXPECT_GT(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1"), before);
}

TEST_F(WorldRenewal, ARaceNoHorseCanFillIsCalledOffWithEntriesAndStakesReturned)
{
    const qint64 country = dbValue("SELECT country_id FROM players WHERE id=?", me);
    const qint64 race = dbValue("SELECT id FROM races WHERE cid=? AND status=1 AND race_type='' ORDER BY start_ms LIMIT 1", country);
    ASSERT_GT(race, 0);
    // Opens the race to the mare, so that a real entry exists before the terms are changed.
    dbExec("UPDATE races SET spec1=1, spec2=0 WHERE id=?", race);
    const qint64 mare = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=1 ORDER BY id LIMIT 1", me);
    const Answer entry = post(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(mare), {}, token);
    ASSERT_TRUE(entry.has("success")) << entry.body.toStdString();
    // Read after the entry and before the stake is taken, so the final comparison shows that the
    // 250 came back.
    const qint64 cash = dbValue("SELECT cash FROM players WHERE id=?", me);
    dbExec("UPDATE players SET cash=cash-250 WHERE id=?", me);
    dbExec("INSERT INTO bets(race_id, player_id, bet_type, unit, picks1, cost, placed_ms) VALUES(?,?,1,250,'1',250,0)", race, me);
    dbExec("UPDATE races SET spec1=6, spec2=8 WHERE id=?", race); // mares that are stallions: nobody
    const qint64 close = dbValue("SELECT entries_close_ms FROM races WHERE id=?", race);
    qint64 now = 0;
    // The lambda writes to a local variable, so the call has to be finished before the next line
    // uses it.
    server.runOnServer([&](qms::GameServer &g) { now = g.clock().nowMs(); });
    // Lands one second after entries close, when the field has to be filled or the race called
    // off.
    server.advance(close - now + 1000);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM races WHERE id=?", race), 0);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM bets WHERE race_id=?", race), 0);
    // The mare is free to enter another race.
    EXPECT_EQ(dbValue("SELECT entered_race FROM horses WHERE id=?", mare), 0);
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE id=?", me), cash);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM race_activity WHERE text LIKE '%called off%'"), 1);
}

TEST_F(WorldRenewal, TravelNeedsAHorseInTheCountrysPedigreeBand)
{
    // The demo player's horses are rated 2, 5, 9 and 14.
    const auto go = [&](int creq) {
        const qint64 c = dbValue("SELECT id FROM countries WHERE creq=? ORDER BY id LIMIT 1", creq);
        return post(QStringLiteral("change-country.php?c=%1").arg(c), {}, token);
    };
    // The best horse is rated 14, far below the 31 needed here and also below the 18 of the next
    // country.
    Answer a = go(18);
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.str("message").contains(QLatin1String("Pedigree Rating 31+")));
    EXPECT_TRUE(go(10).str("message").contains(QLatin1String("18-25")));
    EXPECT_EQ(go(3).str("success"), "1"); // Pro 13-20: the rating 14 mare may race there
    EXPECT_EQ(go(1).str("success"), "1");

    // In a Beginner country (10 and below) the rating 14 mare cannot be entered; the rating 2 one can.
    const qint64 country = dbValue("SELECT country_id FROM players WHERE id=?", me);
    const qint64 race = dbValue("SELECT id FROM races WHERE cid=? AND status=1 AND race_type='' ORDER BY start_ms LIMIT 1", country);
    ASSERT_GT(race, 0);
    dbExec("UPDATE races SET spec1=1, spec2=0 WHERE id=?", race);
    const qint64 strong = dbValue("SELECT id FROM horses WHERE owner_id=? AND breeding=14", me);
    const qint64 weak = dbValue("SELECT id FROM horses WHERE owner_id=? AND breeding=2", me);
    // Both horses are mares and ask for the same race, so its terms suit either one; 14 lies above
    // the country's limit of 10, and 2 within it.
    a = post(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(strong), {}, token);
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.str("message").contains(QLatin1String("outside this country's range")));
    EXPECT_TRUE(post(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(weak), {}, token).has("success"));
}
