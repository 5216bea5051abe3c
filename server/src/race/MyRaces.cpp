#include "race/MyRaces.h"

#include <set>
#include <string>
#include <vector>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "platform/Log.h"
#include "race/RaceStore.h"
#include "protocol/RaceScripts.h"

namespace qms::race {

namespace {

namespace key = qm::proto::race::myraces;

// Looking a player's entries up by owner; the field's own index starts with the race.
const std::vector<const char *> kSteps = {
    "CREATE INDEX IF NOT EXISTS race_entries_by_owner ON race_entries(owner_id, race_id);",
};

struct Listed
{
    qint64 id = 0, cid = 0;
    QString country;
};

std::vector<Listed> listRaces(Query q)
{
    std::vector<Listed> out;
    while (q.next())
        out.push_back({q.i64(0), q.i64(1), q.str(2)});
    return out;
}

void writeEntries(ServerContext &ctx, qm::Json &out, const std::string &pre, qint64 raceId, qint64 owner)
{
    Query q
        = ctx.db.query("SELECT e.horse_id, COALESCE(NULLIF(e.name,''), h.name, ''), e.finish_place, e.prize "
                       "FROM race_entries e LEFT JOIN horses h ON h.id=e.horse_id "
                       "WHERE e.race_id=? AND e.owner_id=? ORDER BY e.horse_id",
            raceId, owner);
    for (int k = 0; q.next(); ++k) {
        const std::string e = pre + key::Entry + std::to_string(k);
        out.add(e + key::HorseId, qm::Json(std::to_string(q.i64(0))));
        out.add(e + key::HorseName, qm::Json(q.str(1)));
        out.add(e + key::Place, qm::Json(std::to_string(q.i64(2))));
        out.add(e + key::Prize, qm::Json(std::to_string(q.i64(3))));
    }
}

void getMyRaces(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const qint64 me = req.playerId;
    {
        // Every country with one of the player's races to come, brought up to the clock first.
        std::set<qint64> countries;
        Query q = ctx.db.query("SELECT DISTINCT r.cid FROM race_entries e JOIN races r ON r.id=e.race_id "
                               "WHERE e.owner_id=? AND r.status<4",
            me);
        while (q.next())
            countries.insert(q.i64(0));
        q = Query();
        for (qint64 cid : countries)
            catchUpCountry(ctx, cid);
    }
    // Practice races are run on the spot and are not part of any country's card. The player's
    // entries lead (CROSS JOIN keeps them outermost): walking the world's run races by status
    // instead grows with the world.
    std::vector<Listed> races = listRaces(ctx.db.query(
        "SELECT r.id, r.cid, COALESCE(c.name,'') FROM race_entries e CROSS JOIN races r ON r.id=e.race_id "
        "LEFT JOIN countries c ON c.id=r.cid WHERE e.owner_id=? AND r.race_type='' AND r.status<4 "
        "GROUP BY r.id ORDER BY r.start_ms",
        me));
    const qint64 since = ctx.clock.nowMs() - spanMs(ctx, key::FinishedWithinSeconds);
    for (Listed &l : listRaces(ctx.db.query(
             "SELECT r.id, r.cid, COALESCE(c.name,'') FROM race_entries e CROSS JOIN races r ON "
             "r.id=e.race_id "
             "LEFT JOIN countries c ON c.id=r.cid WHERE e.owner_id=? AND r.race_type='' AND r.status=4 "
             "AND r.start_ms>=? GROUP BY r.id ORDER BY r.start_ms DESC LIMIT ?",
             me, since, key::FinishedKept)))
        races.push_back(std::move(l));
    int n = 0;
    for (const Listed &l : races) {
        const std::string pre = "r" + std::to_string(n);
        if (!writeRace(ctx, out.json, pre, l.id, false))
            continue;
        out.set(pre + key::CountryId, l.cid);
        out.set(pre + key::CountryName, l.country);
        writeEntries(ctx, out.json, pre, l.id, me);
        ++n;
    }
}

} // namespace

void registerMyRaces(Router &router, ServerContext &ctx)
{
    if (!ctx.db.migrate(QStringLiteral("myraces"), kSteps))
        qCWarning(lcServer) << "my races index could not be set up:" << ctx.db.lastError();
    router.add(qm::proto::race::GetMyRaces, getMyRaces);
}

} // namespace qms::race
