// A seeded world replays exactly: the schedule, the fields drawn, the results and the horses the
// world breeds and retires are fixed by the seed and the clock. The digests below were taken from
// the world as it is; they change only when the rules of racing or breeding change on purpose.
#include <gtest/gtest.h>

#include <string>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "Db.h"
#include "GameServer.h"

namespace {

// Everything the world decided, as text.
QByteArray worldDigest(qms::Db &db)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    auto row = [&h](const qms::Query &q, int columns) {
        QByteArray line;
        for (int c = 0; c < columns; ++c) {
            line += q.str(c).toUtf8();
            line += '|';
        }
        h.addData(line + '\n');
    };
    {
        qms::Query q = db.query("SELECT id, cid, race_type, length, track_condition, spec1, spec2, prize1, weather, "
                                "field_size, min_ped, max_ped, seed, start_ms, finish_ms, status, due_ms, runners, "
                                "printf('%.6f', quin), printf('%.6f', tri), winners_text FROM races ORDER BY id");
        while (q.next())
            row(q, 21);
    }
    {
        qms::Query q = db.query("SELECT race_id, horse_id, owner_id, barrier, name, printf('%.4f', win), "
                                "printf('%.6f', time), finish_place, prize FROM race_entries ORDER BY race_id, horse_id");
        while (q.next())
            row(q, 9);
    }
    {
        qms::Query q = db.query("SELECT id, owner_id, name, age, gender, breeding, races, wins, alive, stud, "
                                "birthday_ms, col1 FROM horses ORDER BY id");
        while (q.next())
            row(q, 12);
    }
    return h.result().toHex();
}

struct WorldRun
{
    double timeScale;
    int extraCountries;
    int ticks;
    const char *digest;
};

class SeededWorld : public ::testing::TestWithParam<WorldRun>
{
};

// Many countries (their schedules run short at different moments), more horses than a small
// world (drafting reads windows), birthdays spread over the run, hourly renewals, ticks of
// uneven length and a player's polls stepping races between ticks.
TEST_P(SeededWorld, ReplaysTheSameRacesFieldsAndResults)
{
    const WorldRun run = GetParam();
    QTemporaryDir dir;
    qms::GameServer g;
    qms::GameServer::Settings s;
    s.dbPath = dir.filePath(QStringLiteral("world.sqlite"));
    s.seed = 4242;
    s.demoPassword = QStringLiteral("seeded world");
    s.passwordIterations = 1000;
    s.fixedClock = true;
    s.startMs = 1'800'000'000'000;
    s.timeScale = run.timeScale;
    ASSERT_TRUE(g.open(s));
    qms::Db &db = g.db();
    {
        qms::Db::Transaction tx(db);
        for (int i = 0; i < run.extraCountries; ++i)
            db.exec("INSERT INTO countries(name, creq, ctab) VALUES(?,?,?)", QStringLiteral("Extra %1").arg(i), i % 22, 2);
        db.script("CREATE TEMP TABLE seed_horses AS SELECT * FROM horses WHERE owner_id=0; UPDATE seed_horses SET id=NULL;");
        while (db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=0") < 1500)
            db.script("INSERT INTO horses SELECT * FROM seed_horses");
        db.script("DROP TABLE seed_horses");
        db.exec("UPDATE horses SET birthday_ms=?+(id*7919)%?", s.startMs, qint64(std::llround(86'400'000 / run.timeScale)));
        tx.commit();
    }
    const QByteArray query = "tok=" + g.issueDemoToken().toLatin1();
    for (int i = 0; i < run.ticks; ++i) {
        g.advance(i % 7 == 3 ? 1900 : 250);
        if (i % 37 == 0)
            g.handle(QStringLiteral("/tarrow/get-next-race.php"), query, {});
    }
    ASSERT_GT(db.value(0, "SELECT COUNT(*) FROM races WHERE status=4"), 20);
    EXPECT_EQ(worldDigest(db).toStdString(), std::string(run.digest));
}

INSTANTIATE_TEST_SUITE_P(Runs, SeededWorld,
                         ::testing::Values(WorldRun{1.0, 60, 1400, "475ba7d4a5aa419c6eee928c3cf83b3d0d18753d9c7084c0911104752b9c79d4"},
                                           WorldRun{30.0, 20, 400, "1cbd3cab4c93ed5202206691f28e51b21be15d9d287f54c37e524addbf80d2bc"}));

} // namespace
