#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchWorld.h"
#include "Db.h"
#include "GameServer.h"
#include "Router.h"
#include "protocol/RaceScripts.h"

namespace {

// The player's own races, asked for by every client every couple of minutes, in a world whose
// race fields hold state.range(0) computer entries: the lookup must not walk them all.
void MyRacesScript(benchmark::State &state)
{
    QTemporaryDir dir;
    qms::GameServer game;
    qms::GameServer::Settings s = qm::bench::BenchWorldSettings(dir);
    if (!game.open(s)) {
        state.SkipWithError("server did not open");
        return;
    }
    qms::Db &db = game.db();
    const qint64 demo = db.value(0, "SELECT id FROM players WHERE username='demo'");
    const QByteArray query = "tok=" + game.issueDemoToken().toLatin1() + "&ver=5.01&pfrm=1";
    const QString path = QStringLiteral("/tarrow/") + QLatin1String(qm::proto::race::GetMyRaces);
    game.handle(QStringLiteral("/tarrow/get-races.php"), query, {}); // the demo country's card
    // Races run long ago with full fields of computer horses, ten to a race.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?) "
            "INSERT INTO races(cid, race_type, track_name, length, track_condition, spec1, spec2, prize1, "
            "prize2, "
            "prize3, track_style, weather, field_size, min_ped, max_ped, seed, start_ms, entries_close_ms, "
            "betting_close_ms, status, due_ms, runners) "
            "SELECT r.cid, 'past', r.track_name, r.length, r.track_condition, r.spec1, r.spec2, r.prize1, "
            "r.prize2, "
            "r.prize3, r.track_style, r.weather, r.field_size, r.min_ped, r.max_ped, r.seed, r.start_ms - "
            "n.i * 120000, "
            "r.entries_close_ms, r.betting_close_ms, 4, 9000000000000000, 10 "
            "FROM n, (SELECT * FROM races WHERE race_type='' ORDER BY id LIMIT 1) r",
        qint64(state.range(0) / 10));
    db.exec(
        "WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j+1 FROM k WHERE j<9) "
        "INSERT OR IGNORE INTO race_entries(race_id, horse_id, owner_id, entered_ms, barrier) "
        "SELECT r.id, 10000000 + r.id * 16 + k.j, 0, 0, k.j + 1 FROM races r, k WHERE r.race_type='past'");
    // Three of the demo player's horses entered.
    db.exec("INSERT OR IGNORE INTO race_entries(race_id, horse_id, owner_id, entered_ms) "
            "SELECT r.id, h.id, h.owner_id, 0 FROM "
            "(SELECT id, ROW_NUMBER() OVER (ORDER BY start_ms) AS k FROM races WHERE race_type='') r JOIN "
            "(SELECT id, owner_id, ROW_NUMBER() OVER (ORDER BY id) AS k FROM horses WHERE owner_id=?) h "
            "ON h.k=r.k WHERE r.k<=3",
        demo);
    int listed = 0;
    for (auto _ : state) {
        qms::HttpAnswer a = game.handle(path, query, {});
        listed = a.body.count("sraceid\"");
        benchmark::DoNotOptimize(a.body.data());
    }
    state.counters["races_listed"] = listed;
}

} // namespace

BENCHMARK(MyRacesScript)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMicrosecond);
