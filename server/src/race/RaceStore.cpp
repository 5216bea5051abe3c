#include "race/RaceStore.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>
#include <mutex>
#include <memory>
#include <random>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Db.h"
#include "Rng.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "breeding/WorldRenewal.h"
#include "items/ItemsModule.h"
#include "race/Betting.h"
#include "race/RaceEngine.h"
#include "race/RaceForm.h"
#include "race/RacePlan.h"
#include "social/Achievements.h"
#include "protocol/HorseKeys.h"
#include "protocol/RaceKeys.h"

namespace qms::race {

namespace {

// Append new steps at the end; never edit a step that has shipped.
const std::vector<const char *> kSteps = {
    R"sql(
CREATE TABLE races(
    id INTEGER PRIMARY KEY,
    cid INTEGER NOT NULL,
    race_type TEXT NOT NULL DEFAULT '',
    track_name TEXT NOT NULL,
    length INTEGER NOT NULL,
    track_condition INTEGER NOT NULL,
    spec1 INTEGER NOT NULL,
    spec2 INTEGER NOT NULL,
    prize1 INTEGER NOT NULL,
    prize2 INTEGER NOT NULL,
    prize3 INTEGER NOT NULL,
    track_style INTEGER NOT NULL,
    weather INTEGER NOT NULL,
    field_size INTEGER NOT NULL,
    min_ped INTEGER NOT NULL,
    max_ped INTEGER NOT NULL,
    seed INTEGER NOT NULL,
    start_ms INTEGER NOT NULL,
    entries_close_ms INTEGER NOT NULL,
    betting_close_ms INTEGER NOT NULL,
    finish_ms INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL DEFAULT 1,
    due_ms INTEGER NOT NULL,
    runners INTEGER NOT NULL DEFAULT 0,
    quin REAL NOT NULL DEFAULT 0,
    tri REAL NOT NULL DEFAULT 0,
    winners_text TEXT NOT NULL DEFAULT '',
    losers_text TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX races_slot ON races(cid, start_ms) WHERE race_type='';
CREATE INDEX races_due ON races(status, due_ms);
CREATE TABLE race_entries(
    race_id INTEGER NOT NULL REFERENCES races(id) ON DELETE CASCADE,
    horse_id INTEGER NOT NULL,
    owner_id INTEGER NOT NULL,
    entered_ms INTEGER NOT NULL,
    barrier INTEGER NOT NULL DEFAULT 0,
    name TEXT NOT NULL DEFAULT '',
    col1 INTEGER NOT NULL DEFAULT 0, col2 INTEGER NOT NULL DEFAULT 0, col3 INTEGER NOT NULL DEFAULT 0,
    col4 INTEGER NOT NULL DEFAULT 0, col5 INTEGER NOT NULL DEFAULT 0,
    saddle INTEGER NOT NULL DEFAULT 0,
    boosters INTEGER NOT NULL DEFAULT 0,
    win REAL NOT NULL DEFAULT 0,
    place REAL NOT NULL DEFAULT 0,
    show REAL NOT NULL DEFAULT 0,
    time REAL NOT NULL DEFAULT 0,
    scen INTEGER NOT NULL DEFAULT 0,
    fx INTEGER NOT NULL DEFAULT 0,
    finish_place INTEGER NOT NULL DEFAULT 0,
    prize INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(race_id, horse_id)
);
CREATE INDEX race_entries_horse ON race_entries(horse_id);
CREATE INDEX race_entries_owner ON race_entries(race_id, owner_id);
CREATE TABLE bets(
    id INTEGER PRIMARY KEY,
    race_id INTEGER NOT NULL REFERENCES races(id) ON DELETE CASCADE,
    player_id INTEGER NOT NULL,
    bet_type INTEGER NOT NULL,
    unit INTEGER NOT NULL,
    picks1 TEXT NOT NULL,
    picks2 TEXT NOT NULL DEFAULT '',
    picks3 TEXT NOT NULL DEFAULT '',
    cost INTEGER NOT NULL,
    payout INTEGER NOT NULL DEFAULT 0,
    settled INTEGER NOT NULL DEFAULT 0,
    placed_ms INTEGER NOT NULL,
    CHECK (cost > 0 AND payout >= 0)
);
CREATE INDEX bets_race ON bets(race_id);
CREATE INDEX bets_player ON bets(player_id);
CREATE TABLE race_activity(
    id INTEGER PRIMARY KEY,
    cid INTEGER NOT NULL,
    at_ms INTEGER NOT NULL,
    text TEXT NOT NULL
);
CREATE INDEX race_activity_cid ON race_activity(cid, id);
)sql",
    // Catching one country up and reading a field in barrier order are per-request lookups:
    // without these they scan every pending race of the world and sort the field.
    R"sql(
CREATE INDEX races_cid_due ON races(cid, due_ms) WHERE status<4;
CREATE INDEX race_entries_barrier ON race_entries(race_id, barrier);
)sql",
};

constexpr int kActivityKept = 30;
constexpr int kMinField = 4; // fewer runners than this and a race does not run
constexpr double kRunKeptSeconds = 3 * 24 * 3600; // run races stay viewable this long

std::string num(qint64 v)
{
    return std::to_string(v);
}

// "%.2f" without the printf machinery (a race card writes dozens of these per answer).
std::string fixed2(double v)
{
    char buf[64];
    const auto r = std::isfinite(v) && std::fabs(v) < 1e30
        ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2)
        : std::to_chars_result{buf + std::snprintf(buf, sizeof buf, "%.2f", v), std::errc()};
    return std::string(buf, r.ptr);
}

void put(qm::Json &out, std::string key, std::string value)
{
    out.add(std::move(key), qm::Json(std::move(value)));
}
void put(qm::Json &out, std::string key, const QString &value)
{
    out.add(std::move(key), qm::Json(value));
}

std::vector<int> textToPicks(const QString &t)
{
    std::vector<int> v;
    parsePicks(t.toStdString(), 1 << 20, v);
    return v;
}

// Horse columns the engine reads, in this order.
const char *const kRunnerColumns
    = "h.id, h.owner_id, h.gender, h.age, h.group_no, h.breeding, h.strength, h.endurance, "
      "h.cond1, h.cond2, h.cond3, h.cond4, h.cond5, h.wins, h.boosters, h.happy, h.health";

Runner readRunner(const Query &q, int c = 0)
{
    Runner r;
    r.id = q.i64(c);
    r.owner = q.i64(c + 1);
    r.gender = q.i32(c + 2);
    r.age = q.i32(c + 3);
    r.group = q.i32(c + 4);
    r.breeding = q.i32(c + 5);
    r.strength = q.i32(c + 6);
    r.endurance = q.i32(c + 7);
    for (int i = 0; i < 5; ++i)
        r.cond[size_t(i)] = q.i32(c + 8 + i);
    r.wins = q.i32(c + 13);
    r.boosters = q.i32(c + 14);
    r.happy = q.i32(c + 15);
    r.health = q.i32(c + 16);
    return r;
}

struct RaceRow
{
    qint64 id = 0, cid = 0;
    QString type;
    int length = 0, condition = 0, spec1 = 0, spec2 = 0, fieldSize = 0, minPed = 0, maxPed = 0, status = 0;
    qint64 prize[3] = {0, 0, 0};
    quint32 seed = 0;
    qint64 startMs = 0;
};

bool loadRace(Db &db, qint64 id, RaceRow &r)
{
    Query q = db.query(
        "SELECT id, cid, race_type, length, track_condition, spec1, spec2, field_size, min_ped, max_ped, "
        "status, prize1, prize2, prize3, seed, start_ms FROM races WHERE id=?",
        id);
    if (!q.next())
        return false;
    r.id = q.i64(0);
    r.cid = q.i64(1);
    r.type = q.str(2);
    r.length = q.i32(3);
    r.condition = q.i32(4);
    r.spec1 = q.i32(5);
    r.spec2 = q.i32(6);
    r.fieldSize = q.i32(7);
    r.minPed = q.i32(8);
    r.maxPed = q.i32(9);
    r.status = q.i32(10);
    for (int i = 0; i < 3; ++i)
        r.prize[i] = q.i64(11 + i);
    r.seed = quint32(q.i64(14));
    r.startMs = q.i64(15);
    return true;
}

RaceSetup setupOf(const RaceRow &r)
{
    return RaceSetup {r.id, r.length, r.condition, r.spec1, r.spec2, r.fieldSize};
}

// The field in barrier order, as the engine sees it now.
std::vector<Runner> loadField(Db &db, qint64 raceId, std::vector<qint64> *owners = nullptr)
{
    const std::string sql = std::string("SELECT e.horse_id, e.owner_id, ") + kRunnerColumns
        + " FROM race_entries e LEFT JOIN horses h ON h.id=e.horse_id"
          " WHERE e.race_id=? AND e.barrier>0 ORDER BY e.barrier";
    Query q = db.query(sql.c_str(), raceId);
    std::vector<Runner> field;
    while (q.next()) {
        Runner r;
        if (!q.isNull(2))
            r = readRunner(q, 2);
        r.id = q.i64(0); // a horse that has gone since entering still runs under its entry
        r.owner = q.i64(1);
        field.push_back(r);
        if (owners)
            owners->push_back(q.i64(1));
    }
    q = Query();
    // Saddles and shoes count while they are not broken.
    for (Runner &r : field) {
        Query g = db.query("SELECT slot, item_id, level FROM items WHERE horse_id=? AND slot IN (1,2) AND cond>0", r.id);
        while (g.next())
            r.gear[size_t(g.i32(0) - 1)] = Gear {g.i32(1), g.i32(2)};
    }
    return field;
}

// Computer horses for a race: always ones that meet its restrictions; first those of the class's
// pedigree band that are not in another race still to be run, then band horses already in one,
// then horses of other bands, so that a restriction the band cannot meet still gets a field.
// At most this many candidates are read per pool, so that a draw costs the same in a world of
// any size (a field needs a dozen); a world of up to kSmallWorld horses reads them all, as always.
constexpr int kCandidateWindow = 160;
constexpr int kSmallWorld = 512;

// Computer horses of one band (or of all the others) still alive: all of them in a small world,
// otherwise a window of them from a random place in id order.
void readCandidates(Db &db, const RaceRow &r, bool band, std::mt19937 &rng, std::vector<Runner> &out)
{
    static const std::string inBand = std::string("SELECT ") + kRunnerColumns
        + " FROM horses h WHERE h.owner_id=0 AND h.alive=1 AND h.breeding BETWEEN ? AND ? AND h.id>=? ORDER BY h.id LIMIT ?";
    static const std::string outBand = std::string("SELECT ") + kRunnerColumns
        + " FROM horses h WHERE h.owner_id=0 AND h.alive=1 AND (h.breeding<? OR h.breeding>?) AND h.id>=? ORDER BY h.id "
          "LIMIT ?";
    const char *sql = band ? inBand.c_str() : outBand.c_str();
    auto read = [&](qint64 from, int limit) {
        Query q = db.query(sql, r.minPed, r.maxPed, from, limit);
        int n = 0;
        while (q.next()) {
            out.push_back(readRunner(q));
            ++n;
        }
        return n;
    };
    const size_t start = out.size();
    const qint64 maxId = db.value(0, "SELECT MAX(id) FROM horses");
    if (maxId <= kSmallWorld) {
        read(0, kSmallWorld + 1);
        return;
    }
    // One seek per rating along the (owner, alive, breeding) index: a window costs the same
    // however many horses the world has, and never walks horses it does not keep.
    static const std::string oneRating = std::string("SELECT ") + kRunnerColumns
        + " FROM horses h WHERE h.owner_id=0 AND h.alive=1 AND h.breeding=? AND h.id>=? ORDER BY h.id LIMIT ?";
    if (band) {
        // The band in (breeding, id) order from a random place in it, wrapping round to its start.
        auto fromPlace = [&](int b0, qint64 id0, int limit) {
            int got = 0;
            for (int b = std::max(b0, 0); b <= std::min(r.maxPed, 64) && got < limit; ++b) {
                Query q = db.query(oneRating.c_str(), b, b == b0 ? id0 : qint64(0), limit - got);
                for (; q.next(); ++got)
                    out.push_back(readRunner(q));
            }
            return got;
        };
        const int breeding = r.maxPed > r.minPed ? r.minPed + int(rng() % quint32(r.maxPed - r.minPed + 1)) : r.minPed;
        const int got = fromPlace(breeding, qint64(rng() % quint64(maxId)), kCandidateWindow);
        if (got < kCandidateWindow)
            fromPlace(r.minPed, 0, kCandidateWindow - got);
    } else {
        // The other ratings in id order from a random place, wrapping round to the lowest ids:
        // their ids from the rating index alone, then just those rows.
        const int lowest = int(db.value(0, "SELECT MIN(breeding) FROM horses WHERE owner_id=0"));
        const int highest = int(db.value(-1, "SELECT MAX(breeding) FROM horses WHERE owner_id=0"));
        static const std::string byIds = std::string("SELECT ") + kRunnerColumns
            + " FROM horses h WHERE h.id IN (SELECT value FROM json_each(?))";
        auto merged = [&](qint64 from, int limit) {
            QByteArray ids = "[";
            int got = 0;
            {
                Query q = db.query("SELECT h.id FROM horses h INDEXED BY horses_computer_rating WHERE h.owner_id=0 AND "
                                   "h.alive=1 AND h.breeding BETWEEN ?1 AND ?2 AND (h.breeding<?3 OR h.breeding>?4) "
                                   "AND h.id>=?5 ORDER BY h.id LIMIT ?6",
                                   lowest, highest, r.minPed, r.maxPed, from, limit);
                for (; q.next(); ++got) {
                    if (got > 0)
                        ids += ',';
                    ids += QByteArray::number(q.i64(0));
                }
            }
            ids += ']';
            if (got > 0) {
                Query q = db.query(byIds.c_str(), QString::fromLatin1(ids));
                while (q.next())
                    out.push_back(readRunner(q));
            }
            return got;
        };
        const qint64 from = qint64(rng() % quint64(maxId));
        const int got = merged(from, kCandidateWindow);
        if (got < kCandidateWindow) // wraps round to the lowest ids
            merged(0, kCandidateWindow - got);
    }
    std::sort(out.begin() + qsizetype(start), out.end(), [](const Runner &a, const Runner &b) { return a.id < b.id; });
    out.erase(std::unique(out.begin() + qsizetype(start), out.end(), [](const Runner &a, const Runner &b) { return a.id == b.id; }),
              out.end());
}

// Computer horses for a race: always ones that meet its restrictions; first those of the class's
// pedigree band that are not in another race still to be run, then band horses already in one,
// then horses of other bands, so that a restriction the band cannot meet still gets a field.
std::vector<qint64> draftComputerHorses(Db &db, const RaceRow &r, int count, std::mt19937 &rng)
{
    if (count <= 0)
        return {};
    // Busy: in a race still to be run. Asked only for these candidates, not for the whole world.
    auto busyOf = [&db](const std::vector<Runner> &list) {
        std::unordered_set<qint64> busy;
        QByteArray ids = "[";
        for (const Runner &c : list) {
            if (ids.size() > 1)
                ids += ',';
            ids += QByteArray::number(c.id);
        }
        ids += ']';
        // Named: the planner would rather walk every computer entry of the open races by owner.
        Query q = db.query("SELECT j.value FROM json_each(?1) j WHERE EXISTS (SELECT 1 FROM race_entries e "
                           "INDEXED BY race_entries_horse_race JOIN races x ON x.id=e.race_id "
                           "WHERE e.horse_id=j.value AND e.race_id>=?2 "
                           "AND e.owner_id=0 AND x.status<4)",
                           QString::fromLatin1(ids), db.value(0, "SELECT MIN(id) FROM races WHERE status<4"));
        while (q.next())
            busy.insert(q.i64(0));
        return busy;
    };
    const RaceSetup setup = setupOf(r);
    std::vector<qint64> out;
    // Band horses first (idle, then busy); the other bands are read only when the band falls short.
    for (const bool band : {true, false}) {
        std::vector<Runner> list;
        readCandidates(db, r, band, rng, list);
        std::sort(list.begin(), list.end(), [](const Runner &a, const Runner &b) { return a.id < b.id; });
        const auto busy = busyOf(list);
        std::vector<Runner> pools[2]; // idle, busy
        for (const Runner &c : list)
            pools[busy.count(c.id) ? 1 : 0].push_back(c);
        for (const auto &pool : pools) {
            const auto picked = pickComputerRunners(pool, setup, count - int(out.size()), 0, 1 << 20, rng);
            for (int i : picked)
                out.push_back(pool[size_t(i)].id);
            if (int(out.size()) >= count)
                return out;
        }
    }
    return out;
}

void shuffleIds(std::vector<qint64> &v, std::mt19937 &rng)
{
    for (size_t i = v.size(); i > 1; --i)
        std::swap(v[i - 1], v[size_t(rng() % uint32_t(i))]);
}

QString formText(const QString &form, int place)
{
    const QString f = form + QString::number(place >= 1 && place <= 9 ? place : 0);
    return f.right(6);
}

QString playerLink(qint64 id, const QString &name)
{
    return QStringLiteral("<a href=\"event:ViewUser %1\">%2</a>")
        .arg(id)
        .arg(QString::fromStdString(plainName(name.toStdString())));
}

QString horseLink(qint64 id, const QString &name)
{
    return QStringLiteral("<a href=\"event:ViewHorse %1\">%2</a>")
        .arg(id)
        .arg(QString::fromStdString(plainName(name.toStdString())));
}

// Stakes go back to the bettors and entered horses back to their stables; the race leaves the card.
void callOff(ServerContext &ctx, const RaceRow &r)
{
    Db &db = ctx.db;
    db.exec("UPDATE players SET cash=MIN(cash+(SELECT COALESCE(SUM(b.cost),0) FROM bets b WHERE b.race_id=?1 "
            "AND b.player_id=players.id AND b.settled=0), 4000000000000000000) "
            "WHERE id IN (SELECT player_id FROM bets WHERE race_id=?1 AND settled=0)",
        r.id);
    db.exec("UPDATE horses SET entered_race=0 WHERE entered_race=?", r.id);
    db.exec("DELETE FROM bets WHERE race_id=?", r.id);
    db.exec("DELETE FROM race_entries WHERE race_id=?", r.id);
    db.exec("DELETE FROM races WHERE id=?", r.id);
    if (r.type.isEmpty())
        addActivity(ctx, r.cid, QStringLiteral("Race #%1 was called off: too few runners").arg(r.id % 1000));
}

} // namespace

bool migrateRaceSchema(Db &db)
{
    // Indexes the world tick's lookups need to stay linear in the size of the world; a list of
    // its own, so that it never collides with steps appended to the race tables.
    static const std::vector<const char *> kIndexSteps = {
        "CREATE INDEX IF NOT EXISTS horses_entered ON horses(entered_race);"
        "CREATE INDEX IF NOT EXISTS races_cid_start ON races(cid, start_ms);",
        // Drafting and computer foals: living computer horses by rating (and gender), read
        // without walking the retired ones or the other genders.
        "CREATE INDEX IF NOT EXISTS horses_computer_rating ON horses(owner_id, alive, breeding);"
        "CREATE INDEX IF NOT EXISTS horses_computer_gender ON horses(owner_id, alive, gender, breeding);",
        // Whether a horse is in a race still to be run: its entries from the oldest such race on,
        // not every race it ever ran in.
        "CREATE INDEX IF NOT EXISTS race_entries_horse_race ON race_entries(horse_id, race_id);"
        "DROP INDEX IF EXISTS race_entries_horse;"
        "CREATE INDEX IF NOT EXISTS races_open ON races(id) WHERE status<4;",
    };
    return db.migrate(QStringLiteral("race"), kSteps) && db.migrate(QStringLiteral("race-indexes"), kIndexSteps);
}

qint64 spanMs(const ServerContext &ctx, double worldSeconds)
{
    return qint64(std::llround(ctx.scaled(worldSeconds) * 1000.0));
}

void scheduleCountry(ServerContext &ctx, qint64 cid, int creq)
{
    Db &db = ctx.db;
    const qint64 now = ctx.clock.nowMs();
    const qint64 period = spanMs(ctx, Timing::Period);
    const qint64 first = slotAfter(now, period, cid);
    const qint64 lastStart = slotStart(first + Timing::SlotsAhead, period, cid);
    const qint64 latest = db.value(0, "SELECT MAX(start_ms) FROM races WHERE cid=? AND race_type=''", cid);
    qint64 k = latest >= now ? slotAfter(latest, period, cid) : first;
    const world::Band band = world::bandFor(creq);
    for (; slotStart(k, period, cid) <= lastStart; ++k) {
        const qint64 start = slotStart(k, period, cid);
        std::mt19937 rng(ctx.rng.next());
        const RacePlan plan = planRace(creq, band.lo, band.hi, rng);
        const auto prizes = splitPurse(plan.purse);
        const qint64 closeEntries = start - spanMs(ctx, Timing::EntriesClose);
        db.exec("INSERT OR IGNORE INTO races(cid, track_name, length, track_condition, spec1, spec2, prize1, "
                "prize2, prize3, "
                "track_style, weather, field_size, min_ped, max_ped, seed, start_ms, entries_close_ms, "
                "betting_close_ms, "
                "status, due_ms) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1,?)",
            cid, QString::fromStdString(trackName(cid)), plan.length, plan.trackCondition, plan.special1,
            plan.special2, qint64(prizes[0]), qint64(prizes[1]), qint64(prizes[2]), plan.trackStyle,
            plan.weather, plan.fieldSize, plan.minPed, plan.maxPed, qint64(ctx.rng.next()), start,
            closeEntries, start - spanMs(ctx, Timing::BettingClose), closeEntries);
    }
}

bool closeEntries(ServerContext &ctx, qint64 raceId)
{
    Db &db = ctx.db;
    RaceRow r;
    if (!loadRace(db, raceId, r) || r.status != 1)
        return false;
    Db::Transaction tx(db);
    // Drafting and barriers draw from the race's own seed, so the same race fills the same way.
    std::mt19937 rng(r.seed ^ 0x5bd1e995u);
    const int entered = int(db.value(0, "SELECT COUNT(*) FROM race_entries WHERE race_id=?", raceId));
    const qint64 now = ctx.clock.nowMs();
    std::vector<qint64> drafted = draftComputerHorses(db, r, r.fieldSize - entered, rng);
    // A race never runs short: the world breeds computer horses for it, or it is called off.
    const int minField = std::min(r.fieldSize, kMinField);
    if (entered + int(drafted.size()) < minField)
        for (qint64 h : breeding::freshComputerRunners(
                 ctx, r.minPed, r.maxPed, r.spec1, r.spec2, minField - entered - int(drafted.size())))
            drafted.push_back(h);
    if (entered + int(drafted.size()) < minField) {
        callOff(ctx, r);
        return tx.commit();
    }
    for (qint64 h : drafted)
        db.exec("INSERT OR IGNORE INTO race_entries(race_id, horse_id, owner_id, entered_ms) VALUES(?,?,0,?)",
            raceId, h, now);

    std::vector<qint64> ids;
    {
        Query q = db.query(
            "SELECT horse_id FROM race_entries WHERE race_id=? ORDER BY entered_ms, horse_id", raceId);
        while (q.next())
            ids.push_back(q.i64(0));
    }
    shuffleIds(ids, rng);
    for (size_t i = 0; i < ids.size(); ++i)
        db.exec(
            "UPDATE race_entries SET barrier=? WHERE race_id=? AND horse_id=?", int(i + 1), raceId, ids[i]);
    // The card shows each horse as it was when entries closed.
    db.exec("UPDATE race_entries SET name=h.name, col1=h.col1, col2=h.col2, col3=h.col3, col4=h.col4, "
            "col5=h.col5, "
            "saddle=h.saddle, boosters=h.boosters FROM horses h WHERE h.id=race_entries.horse_id AND "
            "race_entries.race_id=?",
        raceId);
    const auto field = loadField(db, raceId);
    const auto odds = oddsFromChances(winChances(field, setupOf(r)));
    for (size_t i = 0; i < field.size(); ++i)
        db.exec("UPDATE race_entries SET win=?, place=?, show=? WHERE race_id=? AND horse_id=?", odds[i].win,
            odds[i].place, odds[i].show, raceId, field[i].id);
    db.exec("UPDATE races SET status=2, runners=?, due_ms=betting_close_ms WHERE id=?", int(field.size()),
        raceId);
    return tx.commit();
}

bool decideRace(ServerContext &ctx, qint64 raceId)
{
    Db &db = ctx.db;
    RaceRow r;
    if (!loadRace(db, raceId, r) || r.status != 2)
        return false;
    Db::Transaction tx(db);
    const auto field = loadField(db, raceId);
    const Outcome o = runRace(field, setupOf(r), r.seed);
    double slowest = 0;
    std::vector<int> finish; // horse numbers, winner first
    for (int i : o.order)
        finish.push_back(i + 1);
    for (size_t i = 0; i < field.size(); ++i) {
        const RunnerResult &rr = o.runners[i];
        slowest = std::max(slowest, rr.time);
        const qint64 prize = rr.place >= 1 && rr.place <= 3 ? r.prize[rr.place - 1] : 0;
        db.exec("UPDATE race_entries SET time=?, scen=?, fx=?, finish_place=?, prize=? WHERE race_id=? AND "
                "horse_id=?",
            rr.time, rr.scenario, rr.fx, rr.place, prize, raceId, field[i].id);
    }

    // The odds paid are the ones shown on the card.
    std::vector<Odds> odds;
    {
        Query q = db.query(
            "SELECT win, place, show FROM race_entries WHERE race_id=? AND barrier>0 ORDER BY barrier",
            raceId);
        while (q.next())
            odds.push_back(Odds {q.f64(0), q.f64(1), q.f64(2)});
    }
    struct Settled
    {
        qint64 id;
        qint64 payout;
    };
    std::vector<Settled> settled;
    QString winners, losers;
    {
        Query q = db.query(
            "SELECT b.id, b.player_id, COALESCE(p.username,''), b.bet_type, b.unit, b.picks1, b.picks2, "
            "b.picks3, b.cost FROM bets b LEFT JOIN players p ON p.id=b.player_id "
            "WHERE b.race_id=? AND b.settled=0 ORDER BY b.id",
            raceId);
        while (q.next()) {
            Bet b;
            b.type = q.i32(3);
            b.unit = q.i64(4);
            for (int i = 0; i < 3; ++i)
                b.picks[i] = textToPicks(q.str(5 + i));
            const qint64 won = payout(b, finish, odds, o.quinella, o.trifecta);
            const QString line
                = QString::fromStdString(settledLine(q.i64(1), q.str(2).toStdString(), b, q.i64(8), won));
            QString &text = won > 0 ? winners : losers;
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + line;
            settled.push_back({q.i64(0), won});
        }
    }
    for (const Settled &s : settled)
        db.exec("UPDATE bets SET payout=?, settled=1 WHERE id=?", s.payout, s.id);

    const qint64 finishAt
        = std::max(ctx.clock.nowMs(), r.startMs) + spanMs(ctx, slowest + Timing::FinishMargin);
    db.exec("UPDATE races SET status=3, runners=?, quin=?, tri=?, winners_text=?, losers_text=?, "
            "finish_ms=?, due_ms=? "
            "WHERE id=?",
        int(field.size()), o.quinella, o.trifecta, winners, losers, finishAt, finishAt, raceId);
    return tx.commit();
}

bool finishRace(ServerContext &ctx, qint64 raceId)
{
    Db &db = ctx.db;
    RaceRow r;
    if (!loadRace(db, raceId, r) || r.status != 3)
        return false;
    Db::Transaction tx(db);
    const bool cup = r.spec1 == Cup || r.spec2 == Cup;
    struct Placed
    {
        qint64 horse, owner;
        int place;
        qint64 prize;
        QString name;
    };
    std::vector<Placed> placed;
    {
        Query q = db.query("SELECT horse_id, owner_id, finish_place, prize, name FROM race_entries "
                           "WHERE race_id=? AND barrier>0 ORDER BY finish_place",
            raceId);
        while (q.next())
            placed.push_back({q.i64(0), q.i64(1), q.i32(2), q.i64(3), q.str(4)});
    }
    for (const Placed &p : placed) {
        const int win = p.place == 1, second = p.place == 2, third = p.place == 3;
        QString form = db.text("SELECT form FROM horses WHERE id=?", p.horse);
        // Winning lifts a horse through the groups: three wins to Group 2, eight to Group 1.
        db.exec("UPDATE horses SET races=races+1, wins=wins+?, places=places+?, shows=shows+?, cups=cups+?, "
                "prize=prize+?, form=?, boosters=MAX(0, boosters-1), "
                "group_no=MIN(group_no, CASE WHEN wins+?>=8 THEN 1 WHEN wins+?>=3 THEN 2 ELSE 3 END), "
                "entered_race=CASE WHEN entered_race=? THEN 0 ELSE entered_race END WHERE id=?",
            win, second, third, cup && win ? 1 : 0, p.prize, formText(form, p.place), win, win, raceId,
            p.horse);
        items::afterRace(ctx, p.horse, p.owner, p.place, p.prize, cup && win); // gear wears, prize items pay
        if (p.owner > 0)
            db.exec(
                "UPDATE players SET races=races+1, wins=wins+?, places=places+?, shows=shows+?, cups=cups+?, "
                "prize=prize+?, cash=MIN(cash+?, 4000000000000000000) WHERE id=?",
                win, second, third, cup && win ? 1 : 0, p.prize, p.prize, p.owner);
        if (p.owner > 0 && win)
            achievements::record(ctx, p.owner, achievements::Kind::Wins);
    }
    // Horses whose entry never reached the field (none, unless a field was cut) are free again.
    db.exec("UPDATE horses SET entered_race=0 WHERE entered_race=?", raceId);
    recordForm(ctx, raceId);

    struct Win
    {
        qint64 player;
        QString name;
        qint64 amount;
    };
    std::vector<Win> wins;
    {
        Query q = db.query(
            "SELECT b.player_id, COALESCE(p.username,''), SUM(b.payout) FROM bets b "
            "LEFT JOIN players p ON p.id=b.player_id WHERE b.race_id=? AND b.settled=1 AND b.payout>0 "
            "GROUP BY b.player_id ORDER BY b.player_id",
            raceId);
        while (q.next())
            wins.push_back({q.i64(0), q.str(1), q.i64(2)});
    }
    for (const Win &w : wins)
        // Balances stay far inside 64 bits: SQLite would turn an overflowing sum into a float.
        db.exec("UPDATE players SET cash=MIN(cash+?, 4000000000000000000) WHERE id=?", w.amount, w.player);
    db.exec("UPDATE bets SET settled=2 WHERE race_id=? AND settled=1", raceId);
    db.exec("UPDATE races SET status=4, due_ms=? WHERE id=?",
        ctx.clock.nowMs() + spanMs(ctx, kRunKeptSeconds), raceId);

    if (r.type.isEmpty()) {
        const QString race = QStringLiteral("Race #%1").arg(r.id % 1000);
        addActivity(ctx, r.cid,
            QStringLiteral("Results of <a href=\"event:ViewResults %1\">%2</a> are in").arg(r.id).arg(race));
        if (!placed.empty() && placed.front().place == 1) {
            const Placed &w = placed.front();
            QString line = horseLink(w.horse, w.name) + QStringLiteral(" won ") + race;
            if (w.prize > 0)
                line += QStringLiteral(" and ") + QString::fromStdString(formatDollars(w.prize));
            addActivity(ctx, r.cid, line);
        }
        for (const Win &w : wins) {
            if (w.amount >= 1000)
                addActivity(ctx, r.cid,
                    playerLink(w.player, w.name) + QStringLiteral(" won ")
                        + QString::fromStdString(formatDollars(w.amount)) + QStringLiteral(" betting on ")
                        + race);
        }
    }
    return tx.commit();
}

namespace {

bool stepRace(ServerContext &ctx, qint64 id, int status)
{
    switch (status) {
    case 1:
        return closeEntries(ctx, id);
    case 2:
        return decideRace(ctx, id);
    case 3:
        return finishRace(ctx, id);
    default:
        return false;
    }
}

} // namespace

void catchUpCountry(ServerContext &ctx, qint64 cid)
{
    const qint64 now = ctx.clock.nowMs();
    // Few rows at most; each step moves one race one status on.
    for (int guard = 0; guard < 64; ++guard) {
        Query q = ctx.db.query("SELECT id, status FROM races WHERE cid=? AND status<4 AND due_ms<=? "
                               "ORDER BY due_ms LIMIT 1",
            cid, now);
        if (!q.next())
            return;
        const qint64 id = q.i64(0);
        const int status = q.i32(1);
        q = Query();
        if (!stepRace(ctx, id, status))
            return;
    }
}

namespace {
// The latest scheduled start of every country, so that a tick finds the countries whose
// schedule runs short without asking each one. It only ever lags behind the database (a
// request may schedule a country itself), which costs a call that schedules nothing.
struct ScheduleMemo
{
    quint64 db = 0;
    qint64 countries = -1;
    std::set<std::pair<qint64, qint64>> byLatest; // (latest start, country)
    std::unordered_map<qint64, qint64> latest;    // country -> latest start
    double stepMicros[4] = {0, 0, 0, 0};           // recent cost of a step by the status it leaves
};
// Per database (one per server), found by its open serial; used with the game held.
ScheduleMemo &scheduleMemo(const Db &db)
{
    static std::mutex lock;
    static std::vector<std::unique_ptr<ScheduleMemo>> memos;
    std::lock_guard<std::mutex> hold(lock);
    for (auto &m : memos)
        if (m->db == db.serial())
            return *m;
    if (memos.size() >= 64)
        memos.erase(memos.begin());
    memos.push_back(std::make_unique<ScheduleMemo>());
    memos.back()->db = db.serial();
    return *memos.back();
}

qint64 latestStart(Db &db, qint64 cid)
{
    return db.value(0, "SELECT MAX(start_ms) FROM races WHERE cid=? AND race_type=''", cid);
}

void noteLatest(ScheduleMemo &memo, qint64 cid, qint64 latest)
{
    const auto it = memo.latest.find(cid);
    if (it != memo.latest.end())
        memo.byLatest.erase({it->second, cid});
    memo.latest[cid] = latest;
    memo.byLatest.insert({latest, cid});
}
} // namespace

void advanceAll(ServerContext &ctx)
{
    const auto started = std::chrono::steady_clock::now();
    Db &db = ctx.db;
    const qint64 now = ctx.clock.nowMs();
    const qint64 period = spanMs(ctx, Timing::Period);
    // Only countries whose schedule runs short, in id order; most ticks find none.
    const qint64 countryMark = db.value(0, "SELECT COUNT(*) * 1000003 + COALESCE(MAX(id), 0) FROM countries");
    ScheduleMemo &memo = scheduleMemo(db);
    if (memo.countries != countryMark) {
        memo.byLatest.clear();
        memo.latest.clear();
        Query q = db.query("SELECT c.id, COALESCE((SELECT MAX(r.start_ms) FROM races r "
                           "WHERE r.cid=c.id AND r.race_type=''), 0) FROM countries c");
        while (q.next())
            noteLatest(memo, q.i64(0), q.i64(1));
        memo.countries = countryMark;
    }
    const qint64 horizon = now + Timing::SlotsAhead * period;
    if (!memo.byLatest.empty() && memo.byLatest.begin()->first < horizon) {
        std::vector<qint64> shortOnes;
        for (auto it = memo.byLatest.begin(); it != memo.byLatest.end() && it->first < horizon; ++it)
            shortOnes.push_back(it->second);
        std::sort(shortOnes.begin(), shortOnes.end());
        for (const qint64 cid : shortOnes) {
            // Read again: a request may have scheduled it meanwhile.
            if (latestStart(db, cid) < horizon) {
                Db::Transaction tx(db);
                scheduleCountry(ctx, cid, int(db.value(0, "SELECT creq FROM countries WHERE id=?", cid)));
                tx.commit();
            }
            noteLatest(memo, cid, latestStart(db, cid));
        }
    }
    // Every due race in the world, oldest first; a race far behind moves several steps. With a
    // step budget the rest waits for the next tick.
    int budget = ctx.raceStepsPerTick > 0 ? ctx.raceStepsPerTick : std::numeric_limits<int>::max();
    int stepped = 0;
    for (int round = 0; round < 8 && budget > 0; ++round) {
        std::vector<std::pair<qint64, int>> due;
        {
            Query q = db.query(
                "SELECT id, status FROM races WHERE status IN (1,2,3) AND due_ms<=? ORDER BY due_ms LIMIT ?", now,
                std::min(budget, 500));
            while (q.next())
                due.emplace_back(q.i64(0), q.i32(1));
        }
        if (due.empty())
            break;
        for (const auto &[id, status] : due) {
            // A step that would likely run past the tick's time waits for the next tick.
            const auto stepStart = std::chrono::steady_clock::now();
            const size_t kind = size_t(std::clamp(status, 0, 3));
            if (ctx.raceTickMicros > 0 && stepped > 0
                && std::chrono::duration<double, std::micro>(stepStart - started).count() + memo.stepMicros[kind]
                       >= ctx.raceTickMicros) {
                budget = 0;
                break;
            }
            --budget;
            ++stepped;
            stepRace(ctx, id, status);
            const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - stepStart).count();
            memo.stepMicros[kind] += (took - memo.stepMicros[kind]) / 8; // a running mean of recent steps
        }
    }
    // Run races stay viewable for a while (their due time says until when), then go a few at a time.
    db.exec(
        "DELETE FROM races WHERE id IN (SELECT id FROM races WHERE status=4 AND due_ms<=? LIMIT 100)", now);
}

qint64 withdrawHorse(ServerContext &ctx, qint64 horseId)
{
    const qint64 race = ctx.db.value(0,
        "SELECT e.race_id FROM race_entries e JOIN races r ON r.id=e.race_id "
        "WHERE e.horse_id=? AND e.owner_id<>0 AND r.status=1",
        horseId);
    if (race > 0)
        ctx.db.exec("DELETE FROM race_entries WHERE race_id=? AND horse_id=?", race, horseId);
    ctx.db.exec("UPDATE horses SET entered_race=0 WHERE id=? AND entered_race=?", horseId, race);
    return race;
}

qint64 runInstantRace(ServerContext &ctx, qint64 horseId, qint64 cid)
{
    Db &db = ctx.db;
    Db::Transaction tx(db);
    const qint64 now = ctx.clock.nowMs();
    const qint64 owner = db.value(0, "SELECT owner_id FROM horses WHERE id=?", horseId);
    std::mt19937 rng(ctx.rng.next());
    RacePlan plan = planRace(1, 0, 3, rng);
    plan.special1 = Open;
    plan.special2 = 0;
    plan.fieldSize = 6;
    plan.purse = 2000;
    const auto prizes = splitPurse(plan.purse);
    const qint64 start = now + 5000; // the client counts down five seconds
    if (db.exec(
            "INSERT INTO races(cid, race_type, track_name, length, track_condition, spec1, spec2, prize1, "
            "prize2, "
            "prize3, track_style, weather, field_size, min_ped, max_ped, seed, start_ms, entries_close_ms, "
            "betting_close_ms, status, due_ms) VALUES(?, 'instant', ?,?,?,?,?,?,?,?,?,?,?,0,3,?,?,?,?,1,?)",
            cid, QString::fromStdString(trackName(cid)), plan.length, plan.trackCondition, plan.special1,
            plan.special2, qint64(prizes[0]), qint64(prizes[1]), qint64(prizes[2]), plan.trackStyle,
            plan.weather, plan.fieldSize, qint64(ctx.rng.next()), start, now, now, now)
        != 1)
        return 0;
    const qint64 raceId = db.lastInsertId();
    db.exec("INSERT INTO race_entries(race_id, horse_id, owner_id, entered_ms) VALUES(?,?,?,?)", raceId,
        horseId, owner, now);
    // The weakest computer horses make up a first race.
    std::vector<qint64> rivals;
    {
        Query q = db.query("SELECT id FROM horses WHERE owner_id=0 AND alive=1 AND id<>? "
                           "ORDER BY strength+endurance, id LIMIT 40",
            horseId);
        while (q.next())
            rivals.push_back(q.i64(0));
    }
    shuffleIds(rivals, rng);
    rivals.resize(std::min<size_t>(rivals.size(), size_t(plan.fieldSize - 1)));
    for (qint64 h : rivals)
        db.exec("INSERT OR IGNORE INTO race_entries(race_id, horse_id, owner_id, entered_ms) VALUES(?,?,0,?)",
            raceId, h, now);
    if (!closeEntries(ctx, raceId) || !decideRace(ctx, raceId))
        return 0;
    // Paid and counted at once: the player sees the result as soon as the playback ends.
    if (!finishRace(ctx, raceId))
        return 0;
    return tx.commit() ? raceId : 0;
}

static bool writeRaceFresh(ServerContext &ctx, qm::Json &out, const std::string &p, qint64 raceId, bool card,
                           int asStatus, qint64 *startMs = nullptr);

namespace {
// The last race cards written, kept until the database changes in any way (its change counter
// moves with every write), so that the many players of a country polling the same field share
// one reading of it. Only the countdown depends on the time; it is written fresh each time.
struct CardMemo
{
    quint64 db = 0;
    qint64 changes = -1;
    qint64 raceId = 0;
    std::string prefix;
    int asStatus = 0;
    qint64 startMs = 0;
    size_t countdown = 0; // position of "timetorace"
    std::vector<qm::Json::Member> members;
};
std::mutex g_cardLock;
std::vector<CardMemo> g_cards; // a few, most recent last

std::string countdownText(qint64 startMs, qint64 now)
{
    return num(countdownSeconds(startMs, now));
}
} // namespace

bool writeRace(
    ServerContext &ctx, qm::Json &out, const std::string &p, qint64 raceId, bool card, int asStatus)
{
    if (!card)
        return writeRaceFresh(ctx, out, p, raceId, card, asStatus);
    const quint64 db = ctx.db.serial();
    const qint64 changes = ctx.db.changeCount();
    {
        std::lock_guard<std::mutex> hold(g_cardLock);
        for (const CardMemo &m : g_cards)
            if (m.db == db && m.changes == changes && m.raceId == raceId && m.asStatus == asStatus && m.prefix == p) {
                out.reserve(out.size() + m.members.size());
                for (size_t i = 0; i < m.members.size(); ++i)
                    out.add(m.members[i].key, i == m.countdown ? qm::Json(countdownText(m.startMs, ctx.clock.nowMs()))
                                                               : m.members[i].value);
                return true;
            }
    }
    qm::Json fresh = qm::Json::object();
    qint64 startMs = 0;
    if (!writeRaceFresh(ctx, fresh, p, raceId, card, asStatus, &startMs))
        return false;
    CardMemo m;
    m.db = db;
    m.changes = changes;
    m.raceId = raceId;
    m.prefix = p;
    m.asStatus = asStatus;
    m.startMs = startMs;
    m.members = fresh.members();
    const std::string countdownKey = p + qm::proto::race::key::TimeToRace;
    for (size_t i = 0; i < m.members.size(); ++i)
        if (m.members[i].key == countdownKey)
            m.countdown = i;
    out.reserve(out.size() + m.members.size());
    for (const auto &member : m.members)
        out.add(member.key, member.value);
    if (!ctx.db.seesOnlyCommitted())
        return true; // what this call wrote may still be rolled back: not for others
    std::lock_guard<std::mutex> hold(g_cardLock);
    if (g_cards.size() >= 16)
        g_cards.erase(g_cards.begin());
    g_cards.push_back(std::move(m));
    return true;
}

static bool writeRaceFresh(
    ServerContext &ctx, qm::Json &out, const std::string &p, qint64 raceId, bool card, int asStatus, qint64 *startMs)
{
    namespace rkey = qm::proto::race::key;
    namespace hkey = qm::proto::horse;
    Query q = ctx.db.query(
        "SELECT id, track_name, length, runners, track_condition, status, spec1, spec2, prize1, prize2, "
        "prize3, start_ms, track_style, weather, race_type, quin, tri, winners_text, losers_text, "
        "(SELECT COUNT(*) FROM race_entries WHERE race_id=races.id), field_size, min_ped, max_ped FROM races WHERE id=?",
        raceId);
    if (!q.next())
        return false;
    const int status = q.i32(5);
    out.reserve(out.size() + 24 + (card && status >= 2 ? 20 * size_t(std::max<qint64>(0, q.i64(3))) : 0));
    const qint64 now = ctx.clock.nowMs();
    put(out, p + rkey::RaceId, num(raceId));
    put(out, p + rkey::ShortRaceId, num(raceId));
    put(out, p + rkey::TrackName, q.str(1));
    put(out, p + rkey::RaceLength, num(q.i64(2)));
    put(out, p + rkey::Horses, num(status >= 2 ? q.i64(3) : q.i64(19)));
    put(out, p + rkey::TrackCondition, num(q.i64(4)));
    put(out, p + rkey::Status, num(asStatus > 0 ? asStatus : status));
    put(out, p + rkey::Spec1, num(q.i64(6)));
    put(out, p + rkey::Spec2, num(q.i64(7)));
    put(out, p + rkey::Prize1, num(q.i64(8)));
    put(out, p + rkey::Prize2, num(q.i64(9)));
    put(out, p + rkey::Prize3, num(q.i64(10)));
    if (startMs)
        *startMs = q.i64(11);
    put(out, p + rkey::TimeToRace, countdownText(q.i64(11), now));
    put(out, p + rkey::BetCloseBefore, fixed2(double(spanMs(ctx, Timing::BettingClose)) / 1000.0));
    put(out, p + rkey::EntryCloseBefore, fixed2(double(spanMs(ctx, Timing::EntriesClose)) / 1000.0));
    put(out, p + rkey::FieldSize, num(q.i64(20)));
    put(out, p + rkey::MinPed, num(q.i64(21)));
    put(out, p + rkey::MaxPed, num(q.i64(22)));
    put(out, p + rkey::TrackStyle, num(q.i64(12)));
    put(out, p + rkey::Weather, num(q.i64(13)));
    put(out, p + rkey::RaceType, q.str(14));
    if (!card || status < 2)
        return true;
    const bool timed = status >= 3;
    if (timed) {
        put(out, p + rkey::WinnersText, q.str(17));
        put(out, p + rkey::LosersText, q.str(18));
        put(out, p + rkey::Tri, fixed2(q.f64(16)));
        put(out, p + rkey::Quin, fixed2(q.f64(15)));
    }
    q = Query();
    Query e = ctx.db.query(
        "SELECT e.horse_id, e.name, e.col1, e.col2, e.col3, e.col4, e.col5, e.saddle, e.boosters, "
        "e.owner_id, COALESCE(o.username,''), e.win, e.place, e.show, e.fx, e.scen, e.time "
        "FROM race_entries e LEFT JOIN players o ON o.id=e.owner_id "
        "WHERE e.race_id=? AND e.barrier>0 ORDER BY e.barrier",
        raceId);
    for (int i = 0; e.next(); ++i) {
        const std::string h = p + rkey::Runner + std::to_string(i);
        put(out, h + hkey::Id, num(e.i64(0)));
        put(out, h + hkey::Name, e.str(1));
        for (int c = 0; c < 5; ++c)
            put(out, h + hkey::kColours[c], num(e.i64(2 + c)));
        put(out, h + hkey::Saddle, num(e.i64(7)));
        put(out, h + hkey::Boosters, num(e.i64(8)));
        const qint64 owner = e.i64(9);
        put(out, h + hkey::OwnerId, num(owner));
        put(out, h + hkey::OwnerName, owner == 0 ? QStringLiteral("Quellmare") : e.str(10));
        put(out, h + rkey::Win, fixed2(e.f64(11)));
        put(out, h + rkey::Place, fixed2(e.f64(12)));
        put(out, h + rkey::Show, fixed2(e.f64(13)));
        if (timed) {
            put(out, h + rkey::Fx, num(e.i64(14)));
            put(out, h + rkey::Scenario, num(e.i64(15)));
            put(out, h + rkey::Time, fixed2(e.f64(16)));
        }
    }
    return true;
}

void addActivity(ServerContext &ctx, qint64 cid, const QString &text)
{
    ctx.db.exec("INSERT INTO race_activity(cid, at_ms, text) VALUES(?,?,?)", cid, ctx.clock.nowMs(), text);
    ctx.db.exec("DELETE FROM race_activity WHERE cid=? AND id<=(SELECT id FROM race_activity WHERE cid=? "
                "ORDER BY id DESC LIMIT 1 OFFSET ?)",
        cid, cid, kActivityKept);
}

void writeActivity(ServerContext &ctx, qm::Json &out, qint64 cid, int limit)
{
    qm::Json list = qm::Json::array();
    Query q = ctx.db.query("SELECT text FROM race_activity WHERE cid=? ORDER BY id DESC LIMIT ?", cid, limit);
    while (q.next())
        list.push(qm::Json(q.str(0)));
    out.set("activity", std::move(list));
}

} // namespace qms::race
