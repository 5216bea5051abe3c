/*
 * Answers the players' requests to view races, enter or scratch horses and place bets. Handlers
 * that depend on a race's status first bring its country up to the clock through RaceStore, then
 * read the status, so a request arriving between two world ticks still sees entries or betting
 * closed on time. Entering and betting check everything before their first write to the entry or
 * bet tables. State lives in the database alone; the race cards and activity lines are written by
 * RaceStore.
 */
#include "race/RaceScripts.h"

#include <limits>
#include <string>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "race/BetSlips.h"
#include "race/Betting.h"
#include "race/RaceEngine.h"
#include "race/RacePlan.h"
#include "race/RaceStore.h"
#include "protocol/RaceKeys.h"
#include "protocol/RaceScripts.h"

namespace qms::race {

namespace {

constexpr qint64 kMaxStake = qint64(1) << 50; // far above any balance; keeps the sums small

// Gives 0 both for a player who is nowhere and for one whose country row no longer exists, so
// callers have a single case to handle.
qint64 playerCountry(ServerContext &ctx, qint64 pid)
{
    const qint64 cid = ctx.db.value(0, "SELECT country_id FROM players WHERE id=?", pid);
    return cid > 0 && ctx.db.value(0, "SELECT 1 FROM countries WHERE id=?", cid) ? cid : 0;
}

// The type is empty for scheduled races and 'instant' for the practice race; entering and betting
// accept the empty type alone.
struct RaceInfo
{
    qint64 id = 0, cid = 0;
    int status = 0, spec1 = 0, spec2 = 0, fieldSize = 0, runners = 0;
    QString type;
};

// The race brought up to the clock first, so its status is the one that holds now.
bool currentRace(ServerContext &ctx, qint64 id, RaceInfo &r)
{
    // A missing race gives -1, because 0 is a possible country: a practice race run by a player
    // who is not visiting any country is stored with cid 0.
    const qint64 cid = ctx.db.value(-1, "SELECT cid FROM races WHERE id=?", id);
    if (cid < 0)
        return false;
    catchUpCountry(ctx, cid);
    // Read after catching up, and the row may be gone by now: a race with too few runners is
    // called off and deleted when its entries close.
    Query q = ctx.db.query(
        "SELECT id, cid, status, spec1, spec2, field_size, runners, race_type FROM races WHERE id=?", id);
    if (!q.next())
        return false;
    r.id = q.i64(0);
    r.cid = q.i64(1);
    r.status = q.i32(2);
    r.spec1 = q.i32(3);
    r.spec2 = q.i32(4);
    r.fieldSize = q.i32(5);
    r.runners = q.i32(6);
    r.type = q.str(7);
    return true;
}

// Status 2 asks for the earliest race taking bets; any other value asks for the earliest
// unfinished race, including one that started less than 1000 ms ago.
qint64 nextRace(ServerContext &ctx, qint64 cid, int status)
{
    const qint64 now = ctx.clock.nowMs();
    // A race still to start; one already under way is left to finish without this viewer.
    return status == 2 ? ctx.db.value(0,
               "SELECT id FROM races WHERE cid=? AND race_type='' AND status=2 "
               "ORDER BY start_ms LIMIT 1",
               cid)
                       : ctx.db.value(0,
                           "SELECT id FROM races WHERE cid=? AND race_type='' AND status<4 AND start_ms>? "
                           "ORDER BY start_ms LIMIT 1",
                           cid, now - 1000);
}

// Scheduling starts at the next slot, which may begin so soon that its entries should already have
// closed. Catching up afterwards moves such a race on, so it is not shown as open. When the
// schedule is already full, scheduling adds nothing.
void ensureSchedule(ServerContext &ctx, qint64 cid)
{
    scheduleCountry(ctx, cid, int(ctx.db.value(0, "SELECT creq FROM countries WHERE id=?", cid)));
    catchUpCountry(ctx, cid);
}

QString noCountryText()
{
    return QStringLiteral(
        "You are not currently visiting a country, go to the airport and select a country.");
}

// ---- the race on the track and the race list --------------------------------------------------

void getNextRace(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const qint64 cid = playerCountry(ctx, req.playerId);
    if (cid == 0) {
        // Being between countries is a normal state, so the client gets a flag and a notice
        // instead of a refusal.
        out.set("nocountry", "1");
        out.notice(noCountryText());
        return;
    }
    catchUpCountry(ctx, cid);
    qint64 id = nextRace(ctx, cid, 0);
    // Scheduling is the fallback for a country with no race left to show; usually the first lookup
    // is enough.
    if (id == 0) {
        ensureSchedule(ctx, cid);
        id = nextRace(ctx, cid, 0);
    }
    if (id == 0 || !writeRace(ctx, out.json, "", id, true)) {
        out.refuse(QStringLiteral("There are no races in this country right now."));
        return;
    }
    // Holds until a race of the country is due to move on, or this one falls out of view.
    const qint64 start = ctx.db.value(0, "SELECT start_ms FROM races WHERE id=?", id);
    const qint64 due = ctx.db.value(std::numeric_limits<qint64>::max(),
                                    "SELECT MIN(due_ms) FROM races WHERE cid=? AND status<4", cid);
    // The extra 1000 ms matches the allowance in nextRace, so the answer lapses when that lookup
    // would pass on to another race. With a start at 500000 and the earliest due time at 440000,
    // it holds until 440000, when a status changes. The start is handed over with the countdown's
    // key because that value goes on changing meanwhile.
    out.keepUntil(std::min(due, start + 1000), qm::proto::race::key::TimeToRace, start);
}

void getRaces(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const qint64 cid = playerCountry(ctx, req.playerId);
    if (cid == 0) {
        out.set("notincountry", "1");
        return;
    }
    catchUpCountry(ctx, cid);
    // Only unfinished scheduled races count here; a country that has nothing but run races gets a
    // new schedule.
    if (!ctx.db.value(0, "SELECT 1 FROM races WHERE cid=? AND race_type='' AND status<4 LIMIT 1", cid))
        ensureSchedule(ctx, cid);
    std::vector<qint64> ids;
    {
        // From the races furthest ahead (still taking entries) down to the last ones run.
        Query q = ctx.db.query(
            "SELECT id FROM races WHERE cid=? AND race_type='' AND status<4 ORDER BY start_ms DESC", cid);
        while (q.next())
            ids.push_back(q.i64(0));
        q = ctx.db.query(
            "SELECT id FROM races WHERE cid=? AND race_type='' AND status=4 ORDER BY start_ms DESC LIMIT ?",
            cid, Timing::RunKept);
        while (q.next())
            ids.push_back(q.i64(0));
    }
    // The index carries on across both queries, so r0 is the race furthest ahead and the run races
    // follow the open ones. No runners are written in the list.
    for (size_t i = 0; i < ids.size(); ++i)
        writeRace(ctx, out.json, "r" + std::to_string(i), ids[i], false);
}

void getRace(Request &req, Reply &out)
{
    // Takes a race of any country and any type, practice races included; a run race can be opened
    // until it is pruned.
    const auto id = req.id(QStringLiteral("r"));
    RaceInfo r;
    if (!id || !currentRace(req.ctx, *id, r)) {
        out.refuse(QStringLiteral("That race could not be found."));
        return;
    }
    writeRace(req.ctx, out.json, "r0", r.id, true);
}

void getActivity(Request &req, Reply &out)
{
    qint64 cid = 0;
    if (req.has(QStringLiteral("cid"))) {
        const auto given = req.integer(QStringLiteral("cid"), 0, 1'000'000'000);
        if (!given) {
            out.refuse(QStringLiteral("That country could not be found."));
            return;
        }
        cid = *given;
    } else {
        cid = playerCountry(req.ctx, req.playerId);
    }
    // Closing entries and finishing races write activity lines, so the country is brought up to
    // date before the list is read. Country 0 has no schedule to catch up.
    if (cid > 0)
        catchUpCountry(req.ctx, cid);
    writeActivity(req.ctx, out.json, cid, 10);
}

// ---- entries ----------------------------------------------------------------------------------

struct HorseInfo
{
    // entered is the id of the race the horse is in, or 0. The runner holds just what the entry
    // checks read: strength, endurance, condition and gear are not loaded, so it must not be used
    // to run a race or work out odds.
    qint64 id = 0, owner = 0, entered = 0, studFarmUntil = 0;
    int alive = 0, colored = 0, stud = 0, races = 0;
    QString name;
    Runner runner;
};

bool loadHorse(ServerContext &ctx, qint64 id, HorseInfo &h)
{
    Query q = ctx.db.query(
        "SELECT id, owner_id, entered_race, studfarm_until, alive, colored, stud, races, name, gender, "
        "age, group_no, breeding, wins FROM horses WHERE id=?",
        id);
    if (!q.next())
        return false;
    // The indexes follow the column order of the SELECT; a column added in the middle shifts those
    // after it.
    h.id = q.i64(0);
    h.owner = q.i64(1);
    h.entered = q.i64(2);
    h.studFarmUntil = q.i64(3);
    h.alive = q.i32(4);
    h.colored = q.i32(5);
    h.stud = q.i32(6);
    h.races = q.i32(7);
    h.name = q.str(8);
    h.runner.id = h.id;
    h.runner.owner = h.owner;
    h.runner.gender = q.i32(9);
    h.runner.age = q.i32(10);
    h.runner.group = q.i32(11);
    h.runner.breeding = q.i32(12);
    h.runner.wins = q.i32(13);
    return true;
}

// The player's own horse, or a refusal.
bool ownHorse(Request &req, Reply &out, HorseInfo &h)
{
    const auto id = req.id(QStringLiteral("h"));
    if (!id) {
        out.refuse(QStringLiteral("Please choose a horse."));
        return false;
    }
    // A horse that does not exist and one owned by somebody else get the same answer.
    if (!loadHorse(req.ctx, *id, h) || h.owner != req.playerId) {
        out.refuse(QStringLiteral("That horse is not in your stables."));
        return false;
    }
    return true;
}

// Why the horse cannot race now; empty when it can.
QString cannotRace(ServerContext &ctx, HorseInfo &h)
{
    if (h.alive != 1)
        return QStringLiteral("%1 cannot race.").arg(h.name);
    if (h.colored == 0)
        return QStringLiteral("You need to name your horse before it can race.");
    if (h.stud == 3)
        return QStringLiteral("%1 is for sale and cannot race.").arg(h.name);
    if (h.studFarmUntil > ctx.clock.now())
        return QStringLiteral("%1 is at the stud farm.").arg(h.name);
    if (h.entered > 0) {
        // A finished or deleted race no longer holds the horse. The leftover id is cleared in the
        // database and in h, so the caller goes on with a free horse; this check can therefore
        // write. Race numbers are shown modulo 1000: race 12345 is Race #345.
        if (ctx.db.value(0, "SELECT 1 FROM races WHERE id=? AND status<4", h.entered))
            return QStringLiteral("%1 is already entered in Race #%2.").arg(h.name).arg(h.entered % 1000);
        ctx.db.exec("UPDATE horses SET entered_race=0 WHERE id=?", h.id); // left over from a race long gone
        h.entered = 0;
    }
    return {};
}

void enterHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const auto raceId = req.id(QStringLiteral("r"));
    RaceInfo r;
    if (!raceId || !currentRace(ctx, *raceId, r) || !r.type.isEmpty()) {
        out.refuse(QStringLiteral("That race could not be found."));
        return;
    }
    HorseInfo h;
    if (!ownHorse(req, out, h))
        return;
    if (r.cid != playerCountry(ctx, req.playerId)) {
        out.refuse(QStringLiteral("You can only enter races in the country you are visiting."));
        return;
    }
    // Once entries close, the barriers are drawn and the odds are computed from the field, so a
    // later entry would have neither.
    if (r.status != 1) {
        out.refuse(QStringLiteral("Entries for this race have closed."));
        return;
    }
    if (const QString why = cannotRace(ctx, h); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    // The result is the code of the restriction that was not met, or 0, and the refusal names it.
    if (const int failed = failedRestriction(h.runner, r.spec1, r.spec2)) {
        out.refuse(QStringLiteral("%1 does not meet the restrictions of this race (%2).")
                       .arg(h.name, QString::fromStdString(specialName(failed))));
        return;
    }
    // Both ends of the range are allowed: with 10 to 20, ratings 10 and 20 may enter and 9 may
    // not. The range comes from the race row, as it was when the race was scheduled.
    if (Query band = ctx.db.query("SELECT min_ped, max_ped FROM races WHERE id=?", r.id);
        band.next() && (h.runner.breeding < band.i32(0) || h.runner.breeding > band.i32(1))) {
        out.refuse(QStringLiteral("%1's Pedigree Rating of %2 is outside this country's range (%3 to %4).")
                       .arg(h.name)
                       .arg(h.runner.breeding)
                       .arg(band.i32(0))
                       .arg(band.i32(1)));
        return;
    }
    if (ctx.db.value(0, "SELECT 1 FROM race_entries WHERE race_id=? AND owner_id=?", r.id, req.playerId)) {
        out.refuse(QStringLiteral("You already have a horse entered in this race."));
        return;
    }
    // Computer horses are drafted when entries close, for the places still free, so this count
    // normally holds players' horses alone.
    if (ctx.db.value(0, "SELECT COUNT(*) FROM race_entries WHERE race_id=?", r.id) >= r.fieldSize) {
        out.refuse(QStringLiteral("This race is full."));
        return;
    }
    const bool champions = r.spec1 == RaceOfChampions || r.spec2 == RaceOfChampions;
    // Asked last, once every other check has passed and before anything is written, so the player
    // is not warned about a race the horse could not enter anyway.
    if (champions && req.param(QStringLiteral("confirm")) != QLatin1String("1")) {
        out.set("confirm", "1"); // the client warns and sends the entry again with confirm=1
        return;
    }
    // The entry row and the horse's entered_race belong together: cannotRace and the stable lists
    // look at the horse, the draw looks at the entries. Each statement must change exactly one
    // row.
    if (ctx.db.exec("INSERT INTO race_entries(race_id, horse_id, owner_id, entered_ms) VALUES(?,?,?,?)", r.id,
            h.id, req.playerId, ctx.clock.nowMs())
            != 1
        || ctx.db.exec("UPDATE horses SET entered_race=? WHERE id=?", r.id, h.id) != 1) {
        out.refuse(QStringLiteral("Your horse could not be entered. Please try again."));
        return;
    }
    addActivity(ctx, r.cid,
        QStringLiteral("<a href=\"event:ViewHorse %1\">%2</a> is entered in Race #%3")
            .arg(h.id)
            .arg(QString::fromStdString(plainName(h.name.toStdString())))
            .arg(r.id % 1000));
    out.set("success", h.id);
    out.set("raceid", r.id);
    out.set("sraceid", r.id);
}

void scratchHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    HorseInfo h;
    if (!ownHorse(req, out, h))
        return;
    if (h.entered <= 0) {
        out.refuse(QStringLiteral("%1 is not entered in a race.").arg(h.name));
        return;
    }
    RaceInfo r;
    // Refused only when the race still exists, is past entries and really holds this horse. A
    // leftover entered_race fails one of these tests and is cleared below instead.
    if (currentRace(ctx, h.entered, r) && r.status != 1
        && ctx.db.value(0, "SELECT 1 FROM race_entries WHERE race_id=? AND horse_id=?", r.id, h.id)) {
        out.refuse(QStringLiteral("Entries have closed, %1 can no longer be scratched.").arg(h.name));
        return;
    }
    withdrawHorse(ctx, h.id);
    ctx.db.exec("UPDATE horses SET entered_race=0 WHERE id=?", h.id); // also an entry left from a race gone
    out.set("success", h.id);
    // h still holds the race id read before the updates.
    out.set("raceid", h.entered);
}

void getRaceableHorses(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    // These conditions repeat those of cannotRace and need to change with them. Unnamed horses are
    // listed too; entering one brings the request to name it.
    const std::string sql = std::string("SELECT ") + world::kHorseColumns
        + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id WHERE h.owner_id=? AND h.alive=1 "
          "AND h.entered_race=0 AND h.stud<>3 AND h.studfarm_until<=? ORDER BY h.id";
    // One reading of the clock serves both the filter and the output. studfarm_until is compared
    // with now(), unlike race times, which use nowMs().
    const qint64 now = ctx.clock.now();
    Query q = ctx.db.query(sql.c_str(), req.playerId, now);
    for (int i = 0; q.next(); ++i)
        world::writeHorse(out.json, "myh" + std::to_string(i), q, req.playerId, now);
}

void newbieRace(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    HorseInfo h;
    if (!ownHorse(req, out, h))
        return;
    if (const QString why = cannotRace(ctx, h); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    // The practice race is a new player's first race, not a way to earn prizes with every new horse.
    if (h.races > 0 || ctx.db.value(0, "SELECT races FROM players WHERE id=?", req.playerId) > 0) {
        out.refuse(QStringLiteral(
            "The practice race is only for your first race. Enter your horse from the race list."));
        return;
    }
    // When this returns, the race has been drawn, decided and paid in one transaction, and its
    // stored status is 4. Its start lies five seconds ahead, which gives the client its countdown.
    // The status passed to writeRace changes only the status shown; the runners' times are
    // included because of the stored one.
    const qint64 id = runInstantRace(ctx, h.id, playerCountry(ctx, req.playerId));
    // Shown as about to run: the client counts down and plays it, then shows the result.
    if (id == 0 || !writeRace(ctx, out.json, "", id, true, 3))
        out.refuse(QStringLiteral("No race could be arranged right now. Please try again."));
}

// ---- betting ----------------------------------------------------------------------------------

void makeBet(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const auto raceId = req.id(QStringLiteral("r"));
    RaceInfo r;
    if (!raceId || !currentRace(ctx, *raceId, r) || !r.type.isEmpty()) {
        out.refuse(QStringLiteral("That race could not be found."));
        return;
    }
    if (r.status >= 3) {
        // Not a refusal of the request itself: the race has simply moved on.
        out.set("closed", r.id);
        out.notice(QStringLiteral("Betting has closed for this race."));
        return;
    }
    // What remains is status 1, where there is no field yet and so no horse numbers to pick.
    if (r.status != 2) {
        out.refuse(QStringLiteral("Betting on this race has not opened yet."));
        return;
    }
    Bet bet;
    const auto type = req.integer(QStringLiteral("bt"), WinBet, TrifectaBet);
    const auto unit = req.integer(QStringLiteral("a"), 1, kMaxStake);
    if (!type || !unit) {
        out.refuse(!type ? QStringLiteral("Please choose a bet type.")
                         : QStringLiteral("Please enter an amount to bet."));
        return;
    }
    bet.type = int(*type);
    bet.unit = *unit;
    static const QString names[] = {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")};
    // How many lists are read depends on the bet type. The number of runners is fixed when betting
    // opens, so it can serve as the highest horse number allowed.
    for (int i = 0; i < pickLists(bet.type); ++i) {
        if (!parsePicks(req.param(names[i]).toStdString(), r.runners, bet.picks[i])) {
            out.refuse(QStringLiteral("Please pick horses from this race."));
            return;
        }
    }
    int64_t cost = 0;
    // Each list can be valid alone and the lists together still make no combination; this also
    // keeps a bet without cost from being stored.
    if (combinations(bet) < 1) {
        out.refuse(QStringLiteral("Those picks do not make a %1 bet.")
                       .arg(QString::fromStdString(betTypeName(bet.type))));
        return;
    }
    // A cost that cannot be computed or exceeds the cap is answered like a lack of cash, before
    // any balance is touched.
    if (!totalCost(bet, cost) || cost > kMaxStake) {
        out.refuse(QStringLiteral("You don't have enough cash for this bet"));
        return;
    }
    // Checked and taken in one statement, inside the request's transaction.
    if (ctx.db.exec("UPDATE players SET cash=cash-?, wagered=wagered+? WHERE id=? AND cash>=?", qint64(cost),
            qint64(cost), req.playerId, qint64(cost))
        != 1) {
        out.refuse(QStringLiteral("You don't have enough cash for this bet"));
        return;
    }
    // Writes the picks as comma-separated text, {3, 7} as "3,7", which is parsed again when the
    // race is decided. Lists the bet type does not use become empty text.
    auto picks = [&](int i) {
        std::string s;
        for (size_t k = 0; k < bet.picks[i].size(); ++k)
            s += (k ? "," : "") + std::to_string(bet.picks[i][k]);
        return QString::fromStdString(s);
    };
    // A record for the player's slip: settling reads the odds from the race entries, not from this
    // text.
    const QString odds = QString::fromStdString(oddsAtPlacement(bet, cardOdds(ctx.db, r.id)));
    if (ctx.db.exec(
            "INSERT INTO bets(race_id, player_id, bet_type, unit, picks1, picks2, picks3, cost, placed_ms, odds) "
            "VALUES(?,?,?,?,?,?,?,?,?,?)",
            r.id, req.playerId, bet.type, qint64(bet.unit), picks(0), picks(1), picks(2), qint64(cost),
            ctx.clock.nowMs(), odds)
        != 1) {
        out.refuse(QStringLiteral("Your bet could not be placed. Please try again."));
        return;
    }
    out.set("bet", "1");
    out.set("betdesc", QString::fromStdString(slipLine(int(r.id % 1000), bet, cost)));
    // Must be read before any further insert on this connection, or it would name another row.
    out.set(qm::proto::race::key::BetId, ctx.db.lastInsertId());
    out.set(qm::proto::race::key::BetOdds, odds);
}

void getNextBettingRace(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const qint64 cid = playerCountry(ctx, req.playerId);
    if (cid == 0) {
        out.refuse(noCountryText());
        return;
    }
    catchUpCountry(ctx, cid);
    // Status 2 alone will do here: a race still taking entries has no odds, and one past betting
    // takes no more stakes.
    const qint64 id = nextRace(ctx, cid, 2);
    if (id == 0 || !writeRace(ctx, out.json, "r0", id, true))
        out.notice(QStringLiteral("There are no races open for betting right now."));
}

} // namespace

// The context goes unused at registration; handlers get theirs from each request.
void registerRaceScripts(Router &router, ServerContext &)
{
    router.add(qm::proto::race::GetNextRace, getNextRace);
    router.add(qm::proto::race::GetRaces, getRaces);
    router.add(qm::proto::race::GetRace, getRace);
    router.add(qm::proto::race::GetActivity, getActivity);
    router.add(qm::proto::race::EnterHorse, enterHorse);
    router.add(qm::proto::race::ScratchHorse, scratchHorse);
    router.add(qm::proto::race::GetRaceableHorses, getRaceableHorses);
    router.add(qm::proto::race::NewbieRace, newbieRace);
    router.add(qm::proto::race::MakeBet, makeBet);
    router.add(qm::proto::race::GetNextBettingRace, getNextBettingRace);
}

} // namespace qms::race
