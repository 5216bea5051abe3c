#include "breeding/WorldRenewal.h"

#include <algorithm>
#include <cmath>

#include "Db.h"
#include "Rng.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "breeding/Genetics.h"
#include "breeding/HorseNames.h"
#include "race/RaceEngine.h"
#include "stable/StableScripts.h"

namespace qms::breeding {

namespace {

constexpr double kRenewSeconds = 3600; // world seconds between two renewals
constexpr int kHorsesPerRating = 14;   // as many as the world starts with
constexpr int kMaxHorsesPerRating = 28;
constexpr int kRetireBatch = 400;

qint64 metaValue(Db &db, const char *key)
{
    return db.text("SELECT value FROM world_meta WHERE key=?", QString::fromLatin1(key)).toLongLong();
}

void setMeta(Db &db, const char *key, qint64 v)
{
    db.exec("INSERT OR REPLACE INTO world_meta(key, value) VALUES(?,?)", QString::fromLatin1(key), QString::number(v));
}

int groupFor(int breeding)
{
    return breeding >= 20 ? 1 : breeding >= 10 ? 2 : 3;
}

qint64 newComputerHorse(ServerContext &ctx, int breeding, int gender, int age, int group)
{
    Foal f = computerFoal(ctx, breeding);
    f.breeding = std::clamp(breeding, 0, kMaxPedigree);
    if (gender >= 1 && gender <= 3)
        f.gender = gender;
    Placement p;
    p.name = suggestName(ctx);
    p.ageDays = age;
    p.group = group;
    return insertFoal(ctx, f, p);
}

} // namespace

void ageHorses(ServerContext &ctx)
{
    Db &db = ctx.db;
    const qint64 now = ctx.clock.nowMs();
    // Most ticks end here: one look into the birthday index. Named, because the planner would
    // rather walk every living horse along another index on alive.
    if (!db.value(0, "SELECT 1 FROM horses INDEXED BY horses_birthday WHERE alive IN (1,3,4,6) AND birthday_ms<=? LIMIT 1",
                  now))
        return;
    const qint64 day = dayMs(ctx);
    Db::Transaction tx(db);
    // Horses made elsewhere (the world's first horses, starter horses) get their first birthday.
    db.exec("UPDATE horses INDEXED BY horses_birthday SET birthday_ms=?+? WHERE alive IN (1,3,4,6) AND birthday_ms=0",
            now, day);
    // Every day missed counts (a server that was stopped); market stock and frozen horses only
    // move their birthday on.
    db.exec("UPDATE horses INDEXED BY horses_birthday SET age=age+CASE WHEN alive IN (4,6) THEN 0 ELSE (?1-birthday_ms)/?2+1 END, "
            "birthday_ms=birthday_ms+((?1-birthday_ms)/?2+1)*?2 "
            "WHERE alive IN (1,3,4,6) AND birthday_ms>0 AND birthday_ms<=?1",
            now, day);
    tx.commit();
}

void renewComputerHorses(ServerContext &ctx)
{
    Db &db = ctx.db;
    const qint64 now = ctx.clock.nowMs();
    if (now < metaValue(db, "breeding.renew_at"))
        return;
    Db::Transaction tx(db);
    setMeta(db, "breeding.renew_at", now + std::max<qint64>(1, qint64(std::llround(ctx.scaled(kRenewSeconds) * 1000))));

    struct Worn
    {
        qint64 id;
        int breeding;
    };
    std::vector<Worn> worn;
    // "In a race still to run" looks only at a horse's entries from the oldest such race on.
    {
        Query q = db.query("SELECT h.id, h.breeding FROM horses h WHERE h.owner_id=0 AND h.alive=1 AND (h.age>=? OR h.races>=?) "
                           "AND NOT EXISTS (SELECT 1 FROM race_entries e INDEXED BY race_entries_horse_race JOIN races r ON "
                           "r.id=e.race_id WHERE e.horse_id=h.id AND e.race_id>=(SELECT COALESCE(MIN(id), 0) FROM races "
                           "WHERE status<4) AND r.status<4) ORDER BY h.id LIMIT ?",
                           kComputerRetireAge, kComputerRetireRaces, kRetireBatch);
        while (q.next())
            worn.push_back({q.i64(0), q.i32(1)});
    }
    for (const Worn &w : worn) {
        db.exec("UPDATE horses SET alive=0, stud=0, cost=0 WHERE id=?", w.id);
        newComputerHorse(ctx, w.breeding, 0, kNewbornAge, 3);
    }
    // A rating that ran short (the first horses of an old world) is topped up.
    for (int b = 0; b <= kMaxPedigree; ++b) {
        const qint64 n = db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1 AND breeding=?", b);
        for (qint64 i = n; i < kHorsesPerRating; ++i)
            newComputerHorse(ctx, b, 1 + int(i % 3), ctx.rng.range(0, 20), groupFor(b));
    }
    // Horses bred to fill short fields make a rating grow; the most raced of a crowded one retire.
    for (int b = 0; b <= kMaxPedigree; ++b) {
        const qint64 extra = db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1 AND breeding=?", b)
                             - kMaxHorsesPerRating;
        if (extra <= 0)
            continue;
        std::vector<qint64> ids;
        Query q = db.query("SELECT h.id FROM horses h WHERE h.owner_id=0 AND h.alive=1 AND h.breeding=? AND h.stud=0 "
                           "AND NOT EXISTS (SELECT 1 FROM race_entries e INDEXED BY race_entries_horse_race JOIN races r ON "
                           "r.id=e.race_id WHERE e.horse_id=h.id AND e.race_id>=(SELECT COALESCE(MIN(id), 0) FROM races "
                           "WHERE status<4) AND r.status<4) ORDER BY h.races DESC, h.id LIMIT ?",
                           b, extra);
        while (q.next())
            ids.push_back(q.i64(0));
        q = Query();
        for (qint64 id : ids)
            db.exec("UPDATE horses SET alive=0 WHERE id=?", id);
    }
    // The game keeps a stallion of every rating at the stud farm, so that a new player can breed.
    for (int b = 1; b <= kMaxPedigree; ++b) {
        if (db.value(0, "SELECT 1 FROM horses WHERE owner_id=0 AND alive=1 AND gender=3 AND stud=1 AND breeding=?", b))
            continue;
        const qint64 fee = b > 30 ? stable::fixedStudFee(b) : stable::studMin(b);
        db.exec("UPDATE horses SET stud=1, cost=? WHERE id=(SELECT id FROM horses WHERE owner_id=0 AND alive=1 AND "
                "gender=3 AND breeding=? AND age>=? ORDER BY id LIMIT 1)",
                fee, b, kBreedingAge);
    }
    // Retired horses go once no race card or pedigree shows them.
    db.exec("DELETE FROM horses WHERE id IN (SELECT h.id FROM horses h WHERE h.owner_id=0 AND h.alive=0 "
            "AND NOT EXISTS (SELECT 1 FROM race_entries e WHERE e.horse_id=h.id) "
            "AND NOT EXISTS (SELECT 1 FROM horses c WHERE c.sire=h.id) "
            "AND NOT EXISTS (SELECT 1 FROM horses c WHERE c.dam=h.id) LIMIT 200)");
    tx.commit();
}

std::vector<qint64> freshComputerRunners(ServerContext &ctx, int minPed, int maxPed, int special1, int special2,
                                         int count)
{
    using namespace race;
    std::vector<qint64> out;
    Rng &r = ctx.rng;
    const int lo = std::clamp(minPed, 0, kMaxPedigree), hi = std::clamp(maxPed, lo, kMaxPedigree);
    auto has = [&](int s) { return special1 == s || special2 == s; };
    for (int attempt = 0; attempt < count * 3 && int(out.size()) < count; ++attempt) {
        Runner c;
        c.breeding = has(RaceOfEvolution) ? kMaxPedigree : r.range(lo, hi);
        c.gender = has(Mares) ? 1 : has(Geldings) ? 2 : has(Stallions) ? 3 : r.range(1, 3);
        c.age = has(Newborns) ? r.range(0, 3) : has(Days4to8) ? r.range(4, 8) : has(Days9Plus) ? r.range(9, 30)
                                                                                 : r.range(2, 20);
        c.group = has(Group1) ? 1 : has(Group2) ? 2 : has(Group3) ? 3 : groupFor(c.breeding);
        c.wins = 0;
        if (!meetsRestrictions(c, special1, special2))
            break; // a pair of restrictions no horse can meet
        if (const qint64 id = newComputerHorse(ctx, c.breeding, c.gender, c.age, c.group))
            out.push_back(id);
    }
    return out;
}

} // namespace qms::breeding
