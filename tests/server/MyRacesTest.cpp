#include "Modules.h"
#include "ServerFixture.h"
#include "protocol/RaceScripts.h"

namespace {

namespace myraces = qm::proto::race::myraces;

// Two players, the demo player with entries in two countries and a rival beside it in one.
class MyRaces : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        ASSERT_FALSE(token.isEmpty());
        demoId = dbValue("SELECT id FROM players WHERE username='demo'");
        home = dbValue("SELECT country_id FROM players WHERE id=?", demoId);
        abroad = dbValue("SELECT id FROM countries WHERE id<>? ORDER BY id LIMIT 1", home);
        ASSERT_GT(home, 0);
        ASSERT_GT(abroad, 0);
        dbExec("INSERT INTO players(username, cash, country_id) VALUES('rival', 5000, ?)", home);
        rivalId = dbValue("SELECT id FROM players WHERE username='rival'");
        server.runOnServer([&](qms::GameServer &g) { rivalToken = qms::openSession(g.context(), rivalId); });
    }

    Answer myRaces(const QString &tok)
    {
        return post(QString::fromLatin1(qm::proto::race::GetMyRaces), {}, tok);
    }
    qint64 demoHorse(int nth)
    {
        return dbValue(
            "SELECT id FROM horses WHERE owner_id=? AND alive=1 ORDER BY id LIMIT 1 OFFSET ?", demoId, nth);
    }
    // The soonest race of the player's present country still taking entries, open to any horse.
    qint64 openRace(const QString &tok)
    {
        post(QStringLiteral("get-races.php"), {}, tok); // fills the country's card
        const qint64 cid = dbValue("SELECT country_id FROM players WHERE id=(SELECT id FROM players WHERE "
                                   "username=?)",
            tok == token ? QStringLiteral("demo") : QStringLiteral("rival"));
        const qint64 race = dbValue("SELECT id FROM races WHERE cid=? AND status=1 AND race_type='' "
                                    "ORDER BY start_ms LIMIT 1",
            cid);
        dbExec("UPDATE races SET spec1=1, spec2=0, min_ped=0, max_ped=100 WHERE id=?", race);
        return race;
    }
    void enter(qint64 race, qint64 horse, const QString &tok)
    {
        const Answer a = post(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(horse), {}, tok);
        ASSERT_EQ(a.str("success").toLongLong(), horse) << a.body.constData();
    }
    void runUntil(qint64 race, int wanted)
    {
        for (int i = 0; i < 4000 && dbValue("SELECT status FROM races WHERE id=?", race) < wanted; ++i)
            server.advance(250);
        ASSERT_GE(dbValue("SELECT status FROM races WHERE id=?", race), wanted);
    }
    static std::vector<qint64> raceIds(const Answer &a)
    {
        std::vector<qint64> ids;
        for (int i = 0; a.has("r" + std::to_string(i) + "raceid"); ++i)
            ids.push_back(a.str("r" + std::to_string(i) + "raceid").toLongLong());
        return ids;
    }

    QString token, rivalToken;
    qint64 demoId = 0, rivalId = 0, home = 0, abroad = 0;
};

TEST_F(MyRaces, ListsOwnEntriesInEveryCountryThenTheirResults)
{
    const qint64 homeRace = openRace(token);
    const qint64 mine = demoHorse(0);
    enter(homeRace, mine, token);
    // The rival runs in the same race; its horse is no business of the demo player's list.
    const qint64 rivalHorse = demoHorse(2);
    dbExec("UPDATE horses SET owner_id=? WHERE id=?", rivalId, rivalHorse);
    enter(homeRace, rivalHorse, rivalToken);
    // Then the demo player travels and enters a second horse over there.
    dbExec("UPDATE players SET country_id=? WHERE id=?", abroad, demoId);
    const qint64 awayRace = openRace(token);
    const qint64 second = demoHorse(1);
    enter(awayRace, second, token);

    Answer a = myRaces(token);
    // Soonest first; the home race was scheduled first in its own country, so compare start times.
    const std::vector<qint64> ids = raceIds(a);
    ASSERT_EQ(ids.size(), 2u) << a.body.constData();
    const bool homeFirst = dbValue("SELECT start_ms FROM races WHERE id=?", homeRace)
        <= dbValue("SELECT start_ms FROM races WHERE id=?", awayRace);
    EXPECT_EQ(ids[0], homeFirst ? homeRace : awayRace);
    for (int i = 0; i < 2; ++i) {
        const std::string r = "r" + std::to_string(i);
        const bool isHome = ids[size_t(i)] == homeRace;
        EXPECT_EQ(a.str(r + myraces::CountryId).toLongLong(), isHome ? home : abroad);
        EXPECT_FALSE(a.str(r + myraces::CountryName).isEmpty());
        EXPECT_EQ(a.str(r + "status"), QStringLiteral("1"));
        EXPECT_GT(a.str(r + "timetorace").toInt(), 0);
        EXPECT_EQ(a.str(r + "e0id").toLongLong(), isHome ? mine : second);
        EXPECT_FALSE(a.str(r + "e0name").isEmpty());
        EXPECT_FALSE(a.has(r + "e1id")) << "only the player's own horses";
    }
    // Not the top-level country keys the client takes as a change of country.
    EXPECT_EQ(a.str("cid").toLongLong(), abroad);

    const Answer rival = myRaces(rivalToken);
    ASSERT_EQ(raceIds(rival), std::vector<qint64> {homeRace});
    EXPECT_EQ(rival.str("r0e0id").toLongLong(), rivalHorse);

    // Once run, the home race moves to the results with the place, the field and the prize.
    runUntil(homeRace, 4);
    a = myRaces(token);
    ASSERT_EQ(raceIds(a), (std::vector<qint64> {awayRace, homeRace}));
    EXPECT_EQ(a.str("r1status"), QStringLiteral("4"));
    const int place = a.str("r1e0place").toInt();
    const int field = a.str("r1horses").toInt();
    EXPECT_GE(place, 1);
    EXPECT_LE(place, field);
    EXPECT_EQ(field, dbValue("SELECT runners FROM races WHERE id=?", homeRace));
    EXPECT_EQ(a.str("r1e0prize").toLongLong(),
        dbValue("SELECT prize FROM race_entries WHERE race_id=? AND horse_id=?", homeRace, mine));
    EXPECT_EQ(place,
        dbValue("SELECT finish_place FROM race_entries WHERE race_id=? AND horse_id=?", homeRace, mine));

    // A result from long ago is no longer listed.
    dbExec("UPDATE races SET start_ms=start_ms-? WHERE id=?", qint64(2) * 24 * 3600 * 1000, homeRace);
    EXPECT_EQ(raceIds(myRaces(token)), std::vector<qint64> {awayRace});
}

TEST_F(MyRaces, EmptyForANewListAndRefusedWithoutASession)
{
    const Answer none = myRaces(token);
    EXPECT_FALSE(none.has("r0raceid"));
    EXPECT_FALSE(none.has("message")) << "an empty list is no refusal";

    for (const QString &bad : {QString(), QStringLiteral("not-a-token")}) {
        const Answer a = myRaces(bad);
        EXPECT_TRUE(a.has("sesslost")) << a.body.constData();
        EXPECT_FALSE(a.has("r0raceid"));
    }
}

} // namespace
