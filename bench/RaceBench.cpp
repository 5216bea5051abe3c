// CPU cost of the race cycle: every country's race scheduled, filled, decided, settled and paid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <QTemporaryDir>

#include "Db.h"
#include "quellmare/server/EmbeddedServer.h"
#include "GameServer.h"

namespace {

constexpr int kCountries = 50;
constexpr qint64 kTickMs = 250; // the world timer's period
constexpr qint64 kPeriodMs = 120'000; // one race per country at time scale 1

// A world with 50 countries, a player horse in the next race of each and a few bets per race.
struct World
{
    QTemporaryDir dir;
    qms::GameServer server;

    World()
    {
        qms::GameServer::Settings s;
        s.dbPath = dir.filePath(QStringLiteral("bench.sqlite"));
        s.seed = 99;
        s.demoPassword = QStringLiteral("bench-only");
        s.passwordIterations = 1000;
        s.fixedClock = true;
        s.startMs = 1'800'000'000'000;
        s.raceStepsPerTick = qms::EmbeddedServer::Options().raceStepsPerTick; // as a live server ticks
        if (!server.open(s))
            return;
        qms::Db &db = server.db();
        const int have = int(db.value(0, "SELECT COUNT(*) FROM countries"));
        for (int i = have; i < kCountries; ++i)
            db.exec("INSERT INTO countries(name, creq, ctab) VALUES(?,?,?)",
                QStringLiteral("Bench %1").arg(i), i % 22, 2);
        server.advance(kTickMs); // schedules every country
    }

    // Puts something on the next open race of every country: an entered horse and three bets.
    void populate()
    {
        qms::Db &db = server.db();
        const qint64 pid = db.value(0, "SELECT id FROM players WHERE username='demo'");
        db.exec("UPDATE players SET cash=1000000000000 WHERE id=?", pid);
        const qint64 now = server.clock().nowMs();
        db.exec("INSERT OR IGNORE INTO race_entries(race_id, horse_id, owner_id, entered_ms) "
                "SELECT r.id, (SELECT MIN(id) FROM horses WHERE owner_id=0 AND breeding BETWEEN r.min_ped "
                "AND r.max_ped), ?, ? "
                "FROM races r WHERE r.status=1 AND r.start_ms=(SELECT MIN(start_ms) FROM races x WHERE "
                "x.cid=r.cid AND x.status=1)",
            pid, now);
        db.exec(
            "INSERT INTO bets(race_id, player_id, bet_type, unit, picks1, picks2, picks3, cost, placed_ms) "
            "SELECT r.id, ?, t.bt, 10, t.p1, t.p2, t.p3, t.cost, ? FROM races r, "
            "(SELECT 1 AS bt, '1,2,3' AS p1, '' AS p2, '' AS p3, 30 AS cost UNION ALL "
            " SELECT 6, '1,2,3,4', '', '', 240 UNION ALL SELECT 7, '1', '2', '3', 10) t "
            "WHERE r.status<3 AND r.start_ms<=?",
            pid, now, now + kPeriodMs);
    }
};

World &world()
{
    static std::unique_ptr<World> w;
    if (!w)
        w = std::make_unique<World>();
    return *w;
}

// One full race cycle for 50 countries, driven by the world timer: 480 ticks of 250 ms.
void BM_RaceCycle50Countries(benchmark::State &state)
{
    World &w = world();
    qint64 races = 0;
    double longest = 0; // the longest tick holds the game lock longest
    for (auto _ : state) {
        state.PauseTiming();
        w.populate();
        const qint64 before = w.server.db().value(0, "SELECT COUNT(*) FROM races WHERE status=4");
        state.ResumeTiming();
        for (qint64 t = 0; t < kPeriodMs; t += kTickMs) {
            const auto s = std::chrono::steady_clock::now();
            w.server.advance(kTickMs);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count());
        }
        state.PauseTiming();
        races += w.server.db().value(0, "SELECT COUNT(*) FROM races WHERE status=4") - before;
        state.ResumeTiming();
    }
    state.counters["races_run_per_cycle"] = benchmark::Counter(double(races) / double(state.iterations()));
    state.counters["longest_tick_ms"] = longest;
}
BENCHMARK(BM_RaceCycle50Countries)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same cycle's status changes alone, done in one catch-up step.
void BM_RaceTransitions50Countries(benchmark::State &state)
{
    World &w = world();
    const int perTick = w.server.context().raceStepsPerTick;
    w.server.context().raceStepsPerTick = 0; // all of them at once
    for (auto _ : state) {
        state.PauseTiming();
        w.populate();
        state.ResumeTiming();
        w.server.advance(kPeriodMs);
    }
    w.server.context().raceStepsPerTick = perTick;
}
BENCHMARK(BM_RaceTransitions50Countries)->Unit(benchmark::kMillisecond)->Iterations(5);

// A world-timer tick when no race is due: the cost paid four times a second.
void BM_RaceIdleTick50Countries(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state)
        w.server.tick();
}
BENCHMARK(BM_RaceIdleTick50Countries)->Unit(benchmark::kMicrosecond);

} // namespace
