#include "ServerFixture.h"

namespace {

// Repeated polls may be answered without the game (from the last answer of an unchanged world):
// they still follow every change of the world, the clock and the session.
class PollSnapshot : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        ASSERT_FALSE(token.isEmpty());
        demoId = dbValue("SELECT id FROM players WHERE username='demo'");
    }
    Answer poll() { return post(QStringLiteral("get-next-race.php"), {}, token); }
    void moveClock(qint64 ms)
    {
        server.runOnServer([ms](qms::GameServer &g) { g.clock().advanceMs(ms); });
    }

    QString token;
    qint64 demoId = 0;
};

TEST_F(PollSnapshot, RepeatedPollsFollowTheWorldTheClockAndTheSession)
{
    // Start where no race of the country falls due for a few seconds.
    const qint64 country = dbValue("SELECT country_id FROM players WHERE id=?", demoId);
    for (int i = 0; i < 2000; ++i) {
        qint64 now = 0;
        server.runOnServer([&](qms::GameServer &g) { now = g.clock().nowMs(); });
        if (dbValue("SELECT MIN(due_ms) FROM races WHERE cid=? AND status<4", country) - now > 3000)
            break;
        server.advance(250);
    }
    const Answer first = poll();
    const Answer again = poll();
    ASSERT_GT(first.str("raceid").toLongLong(), 0);
    EXPECT_EQ(again.body, first.body);

    dbExec("UPDATE players SET cash=cash+7 WHERE id=?", demoId);
    EXPECT_EQ(poll().str("cash").toLongLong(), first.str("cash").toLongLong() + 7);

    // Only the countdown moves with the clock while nothing else changes.
    const Answer before = poll();
    moveClock(2000);
    const Answer later = poll();
    ASSERT_EQ(later.str("raceid"), before.str("raceid"));
    ASSERT_EQ(later.str("status"), before.str("status"));
    EXPECT_EQ(later.str("timetorace").toInt(), before.str("timetorace").toInt() - 2);

    // The race moves on when it falls due, although nothing was written in between.
    const qint64 race = first.str("raceid").toLongLong();
    const qint64 due = dbValue("SELECT due_ms FROM races WHERE id=?", race);
    const int status = int(dbValue("SELECT status FROM races WHERE id=?", race));
    qint64 now = 0;
    server.runOnServer([&](qms::GameServer &g) { now = g.clock().nowMs(); });
    poll();
    moveClock(due - now);
    const Answer moved = poll();
    EXPECT_TRUE(moved.str("raceid").toLongLong() != race || moved.str("status").toInt() > status) << moved.body.constData();

    // A session that runs out between two polls ends the second.
    server.runOnServer([&](qms::GameServer &g) {
        g.db().exec("UPDATE sessions SET created=? WHERE player_id=?", g.clock().now() - 30 * 24 * 3600 + 1, demoId);
    });
    EXPECT_FALSE(poll().has("sesslost"));
    moveClock(1500);
    EXPECT_TRUE(poll().has("sesslost"));
}

} // namespace
