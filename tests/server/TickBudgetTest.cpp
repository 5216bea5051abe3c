// A world tick with a step budget: a busy moment is spread over several ticks, and a request
// still sees its own country up to date.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Db.h"
#include "GameServer.h"

namespace {

TEST(WorldTick, StepBudgetSpreadsDueRacesAndRequestsStayCurrent)
{
    QTemporaryDir dir;
    qms::GameServer g;
    qms::GameServer::Settings s;
    s.dbPath = dir.filePath(QStringLiteral("world.sqlite"));
    s.seed = 77;
    s.demoPassword = QStringLiteral("budget test");
    s.passwordIterations = 1000;
    s.fixedClock = true;
    s.startMs = 1'800'000'000'000;
    s.timeScale = 20;
    s.raceStepsPerTick = 3;
    ASSERT_TRUE(g.open(s));
    qms::Db &db = g.db();
    g.tick(); // every country's schedule

    // Far past every scheduled race without letting the timer run.
    const qint64 lastId = db.value(0, "SELECT MAX(id) FROM races");
    g.clock().advanceMs(3'600'000);
    const qint64 now = g.clock().nowMs();
    auto done = [&] { return db.value(0, "SELECT SUM(status) FROM races WHERE id<=?", lastId); };
    auto due = [&](qint64 cid) {
        return db.value(0, "SELECT COUNT(*) FROM races WHERE status<4 AND due_ms<=? AND (?=0 OR cid=?)", now, cid, cid);
    };
    ASSERT_GT(due(0), 20);

    qint64 before = done();
    g.tick();
    EXPECT_EQ(done() - before, 3);

    // The demo player's country is caught up by its own request, the rest still waits.
    const qint64 cid = db.value(0, "SELECT country_id FROM players WHERE username='demo'");
    ASSERT_GT(due(cid), 0);
    const QByteArray query = "tok=" + g.issueDemoToken().toLatin1();
    const qms::HttpAnswer a = g.handle(QStringLiteral("/tarrow/get-next-race.php"), query, {});
    EXPECT_TRUE(a.body.contains("\"raceid\"")) << a.body.constData();
    EXPECT_EQ(due(cid), 0);
    EXPECT_GT(due(0), 0);

    int ticks = 0;
    while (due(0) > 0 && ticks < 1000) {
        before = done();
        g.tick();
        EXPECT_LE(done() - before, 3);
        ++ticks;
    }
    EXPECT_EQ(due(0), 0);
    EXPECT_GT(ticks, 5);
}

} // namespace
