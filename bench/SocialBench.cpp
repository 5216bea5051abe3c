// The rankings board over a world of ten thousand players and thirty thousand horses: each of
// the three scripts is a few index walks, so it answers in milliseconds however large the world.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchWorld.h"
#include "GameServer.h"

namespace {

// Fills a new world with random players and horses, then times one ranking script on it in
// process, with no HTTP in between. The fill and the decoding of the request by prepare() come
// before the timed loop, so an iteration costs only a copy of the prepared request and its run().
void Rankings(benchmark::State &state, const char *script)
{
    // Declared before game, so it is destroyed after it: the folder goes only once the server
    // object is gone.
    QTemporaryDir dir;
    qms::GameServer game;
    qms::GameServer::Settings s = qm::bench::BenchWorldSettings(dir, 7);
    if (!game.open(s)) {
        state.SkipWithError("server did not open");
        return;
    }
    const int players = int(state.range(0));
    qms::Db &db = game.db();
    {
        // One transaction around the whole fill; otherwise SQLite would commit each of the some
        // 40,000 inserts by itself.
        qms::Db::Transaction tx(db);
        qms::Rng &r = game.rng();
        for (int i = 0; i < players; ++i) {
            db.exec("INSERT INTO players(username, country_id, newbie, created, last_active, races, wins, places, "
                    "shows, cups, prize) VALUES(?,1,0,1,1,?,?,?,?,?,?)",
                    QStringLiteral("Bench%1").arg(i), qint64(r.range(0, 900)), qint64(r.range(0, 300)),
                    qint64(r.range(0, 300)), qint64(r.range(0, 300)), qint64(r.range(0, 5)),
                    qint64(r.range(0, 50'000'000)));
            // Read before the inserts below, which change the last rowid.
            const qint64 pid = db.value(0, "SELECT last_insert_rowid()");
            // With 10,000 players, 200 get a row here, and hardcore alternates: 1 for player 0, 0
            // for 50, 1 for 100.
            if (i % 50 == 0)
                db.exec("INSERT INTO social_players(player_id, hardcore, team_id, week, weekly_wins) VALUES(?,?,?,?,?)",
                        pid, qint64(i % 100 == 0), qint64(0), qint64(0), qint64(0));
            for (int h = 0; h < 3; ++h)
                db.exec("INSERT INTO horses(owner_id, name, gender, breeding, col1, col2, col3, col4, col5, strength, "
                        "endurance, start_strength, start_endurance, prize, wins, alive) "
                        "VALUES(?,?,1,?,0,0,0,0,0,30,30,30,30,?,?,?)",
                        pid, QStringLiteral("Horse%1-%2").arg(i).arg(h), qint64(r.range(0, 31)),
                        qint64(r.range(0, 20'000'000)), qint64(r.range(0, 40)), qint64(r.chance(0.8) ? 1 : 0));
        }
        tx.commit();
    }
    // Run after the fill, so the query planner's statistics describe the full tables.
    db.exec("ANALYZE");
    const QByteArray query = "tok=" + game.issueDemoToken().toLatin1() + "&ver=5.01&pfrm=1&chc=1";
    const qms::GameServer::Pending ready = game.prepare(QStringLiteral("/tarrow/") + QLatin1String(script), query, {});
    for (auto _ : state) {
        qms::GameServer::Pending p = ready;
        game.run(p);
        benchmark::DoNotOptimize(p.call->out.json.size());
    }
}

} // namespace

BENCHMARK_CAPTURE(Rankings, stats, "get-stats.php")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rankings, hof_scores, "get-hof-scores.php")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rankings, ext_stats, "get-ext-stats.php")->Arg(10000)->Unit(benchmark::kMillisecond);
