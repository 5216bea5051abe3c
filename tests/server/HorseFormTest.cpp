// A horse's form: the runs written when a race is settled, trimmed per horse, served newest first.
#include "ServerFixture.h"
#include "race/RaceStore.h"

namespace {

class HorseForm : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        ASSERT_FALSE(token.isEmpty());
        me = dbValue("SELECT id FROM players WHERE username='demo'");
        country = dbValue("SELECT country_id FROM players WHERE id=?", me);
        horse = dbValue("SELECT id FROM horses WHERE owner_id=? AND alive=1 ORDER BY id LIMIT 1", me);
        ASSERT_GT(horse, 0);
    }
    qint64 instantRace()
    {
        qint64 id = 0;
        server.runOnServer([&](qms::GameServer &g) { id = qms::race::runInstantRace(g.context(), horse, country); });
        return id;
    }
    Answer form(qint64 h) { return post(QStringLiteral("get-horse-form.php?h=%1").arg(h), {}, token); }
    int status(qint64 race) { return int(dbValue("SELECT status FROM races WHERE id=?", race)); }

    QString token;
    qint64 me = 0, country = 0, horse = 0;
};

TEST_F(HorseForm, ANewHorseHasNoRuns)
{
    const Answer a = form(horse);
    EXPECT_EQ(a.str("horseid").toLongLong(), horse);
    EXPECT_FALSE(a.has("f0raceid"));
    EXPECT_FALSE(a.has("message"));
}

TEST_F(HorseForm, RunsAreKeptNewestFirstAndTrimmedToTen)
{
    std::vector<qint64> races;
    for (int i = 0; i < 12; ++i) {
        races.push_back(instantRace());
        ASSERT_GT(races.back(), 0);
    }
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horse_form WHERE horse_id=?", horse), 10);
    // Every runner of a race gets its row, not only the player's horse.
    const qint64 rival = dbValue("SELECT horse_id FROM race_entries WHERE race_id=? AND horse_id<>? LIMIT 1",
                                 races.back(), horse);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horse_form WHERE horse_id=? AND race_id=?", rival, races.back()), 1);

    const Answer a = form(horse);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.str("f" + std::to_string(i) + "raceid").toLongLong(), races[size_t(11 - i)]) << i;
    EXPECT_FALSE(a.has("f10raceid"));

    // The newest row says what the race card and results said.
    const qint64 last = races.back();
    EXPECT_EQ(a.str("f0place").toLongLong(),
              dbValue("SELECT finish_place FROM race_entries WHERE race_id=? AND horse_id=?", last, horse));
    EXPECT_EQ(a.str("f0field").toLongLong(), dbValue("SELECT runners FROM races WHERE id=?", last));
    EXPECT_EQ(a.str("f0length").toLongLong(), dbValue("SELECT length FROM races WHERE id=?", last));
    EXPECT_EQ(a.str("f0going").toLongLong(), dbValue("SELECT track_condition FROM races WHERE id=?", last));
    EXPECT_EQ(a.str("f0date").toLongLong(), dbValue("SELECT start_ms FROM races WHERE id=?", last) / 1000);
    EXPECT_GT(a.str("f0time").toDouble(), 1.0);
    EXPECT_GE(a.str("f0place").toInt(), 1);
    EXPECT_LE(a.str("f0place").toInt(), a.str("f0field").toInt());
}

// The run shows in the form when the race is settled with its prizes, not when it is decided:
// the form never tells a result before the race has been shown.
TEST_F(HorseForm, WrittenWhenTheRaceIsSettled)
{
    post(QStringLiteral("get-races.php"), {}, token); // the country's schedule is made when first asked for
    const qint64 race = dbValue("SELECT id FROM races WHERE cid=? AND status=1 AND race_type='' ORDER BY start_ms LIMIT 1",
                                country);
    ASSERT_GT(race, 0);
    dbExec("UPDATE races SET spec1=1, spec2=0, min_ped=0, max_ped=99 WHERE id=?", race);
    ASSERT_TRUE(post(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(horse), {}, token).has("success"));
    for (int i = 0; i < 4000 && status(race) < 3; ++i)
        server.advance(250);
    ASSERT_EQ(status(race), 3);
    EXPECT_FALSE(form(horse).has("f0raceid"));
    for (int i = 0; i < 4000 && status(race) < 4; ++i)
        server.advance(250);
    ASSERT_EQ(status(race), 4);
    EXPECT_EQ(form(horse).str("f0raceid").toLongLong(), race);
}

TEST_F(HorseForm, UnknownHorsesAndMissingTokensAreRefused)
{
    EXPECT_TRUE(form(999999999).has("message"));
    EXPECT_TRUE(post(QStringLiteral("get-horse-form.php?h=abc"), {}, token).has("message"));
    const Answer anonymous = post(QStringLiteral("get-horse-form.php?h=%1").arg(horse));
    EXPECT_FALSE(anonymous.has("horseid"));
}

} // namespace
