// Countries and travel, the stables, and the account requests of the settings panel.
#include <algorithm>
#include <vector>

#include <QHash>

#include "Db.h"
#include "Modules.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "items/ItemsModule.h"
#include "protocol/AccountsScripts.h"
#include "protocol/StableScripts.h"
#include "protocol/WorldScripts.h"

namespace qms {

namespace {

// expandStables refuses at this size, so the last step it sells is from 14 to 15.
constexpr int kMaxStableSize = 15;
using world::kUnfreezeZelcoins;
// The refusal text in changeCountry spells out the 10 itself, so change both together.
constexpr int kStarterWinLimit = 10;

// Doubles with each place above 3: size 3 costs 10000, size 4 costs 20000, size 14 costs 10000 *
// 2^11 = 20480000. The clamp keeps the shift within 0 to 20, so a size below 3 costs the same as
// 3.
qint64 expansionCost(int stableSize)
{
    return 10000 * (qint64(1) << std::clamp(stableSize - 3, 0, 20));
}

// Reads the players once and groups their names by country, so the country loop only looks up a
// list instead of running a query for each country.
void getCountries(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    // Who is where, in one pass: a name per line, each ended by a line break.
    QHash<qint64, QString> present;
    Query p = db.query("SELECT country_id, username FROM players WHERE country_id>0 ORDER BY last_active DESC");
    while (p.next()) {
        QString &list = present[p.i64(0)];
        // Checked before appending, so a list can pass 4000 characters by one name. Players come
        // most recently active first, so those left out are the ones away the longest.
        if (list.size() < 4000)
            list += p.str(1) + QLatin1Char('\n');
    }
    p = Query();
    Query q = db.query("SELECT id, name, creq, ctab FROM countries ORDER BY id");
    int n = 0;
    while (q.next()) {
        // Keys are numbered by position, c0cid, c1cid and so on; the country id itself is the
        // value of cid.
        const std::string c = "c" + std::to_string(n++);
        out.add(c + "cid", QString::number(q.i64(0)));
        out.add(c + "cname", q.str(1));
        out.add(c + "creq", QString::number(q.i64(2)));
        // A country nobody is in has no entry in the hash and gets an empty list.
        out.add(c + "players", present.value(q.i64(0)));
        out.add(c + "ctab", QString::number(q.i64(3)));
    }
    out.set("countries", n);
}

// Checks go from the request to the country to the player, and the first that fails gives the
// answer; country_id is touched only after all have passed.
void changeCountry(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    const auto cid = req.id(QStringLiteral("c"));
    if (!cid) {
        out.refuse(QStringLiteral("Please choose a country."));
        return;
    }
    Query c = db.query("SELECT name, creq FROM countries WHERE id=?", *cid);
    if (!c.next()) {
        out.refuse(QStringLiteral("That country does not exist."));
        return;
    }
    const QString name = c.str(0);
    const int creq = c.i32(1);
    // name and creq are copied out above because the row is gone once c is reset for the next
    // query.
    c = Query();
    Query p = db.query("SELECT vip, wins FROM players WHERE id=?", req.playerId);
    if (!p.next()) {
        out.refuse(QStringLiteral("Your account could not be found."));
        return;
    }
    const bool vip = p.i64(0) != 0;
    // The larger of two counts is used: a player with 4 wins on the account and 12 across the
    // horses now owned has 12 and is kept out of starter countries.
    const qint64 wins = std::max(p.i64(1), db.value(0, "SELECT COALESCE(SUM(wins),0) FROM horses WHERE owner_id=?", req.playerId));
    p = Query();
    if (creq == 4 && wins >= kStarterWinLimit) {
        out.refuse(QStringLiteral("Starter countries are for players with less than 10 wins."));
        return;
    }
    if (creq == 14 && !vip) {
        out.refuse(QStringLiteral("Only VIP members can race in %1.").arg(name));
        return;
    }
    // Refused for everyone, so the pedigree band of code 17 never comes into play here.
    if (creq == 16 || creq == 17) {
        out.refuse(QStringLiteral("%1 is a private country.").arg(name));
        return;
    }
    // A pedigree band is about horses: a stable with none that may race there is told so.
    if (const world::Band band = world::bandFor(creq); band.lo > 0 || band.hi < 31) {
        // A player with no living horse passes. Otherwise one horse in the band is enough: for 8
        // to 15, a stable rated 3 and 9 gets in on the 9.
        const qint64 horses = db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive=1", req.playerId);
        if (horses > 0
            && db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive=1 AND breeding BETWEEN ? AND ?",
                        req.playerId, band.lo, band.hi)
                   == 0) {
            // A band open at the bottom reads as "10 and below", the top one as "31+", the others
            // as "8-15".
            const QString range = band.lo == 0   ? QStringLiteral("%1 and below").arg(band.hi)
                                  : band.lo == 31 ? QStringLiteral("31+")
                                                  : QStringLiteral("%1-%2").arg(band.lo).arg(band.hi);
            out.refuse(QStringLiteral("%1 is for horses of Pedigree Rating %2. None of your horses can race there.")
                           .arg(name, range));
            return;
        }
    }
    db.exec("UPDATE players SET country_id=? WHERE id=?", *cid, req.playerId);
    out.success();
}

// Without u the caller sees their own stables, with u those of another player. Account values are
// written first, then the horses as myh0, myh1 and so on, then the items they wear.
void stables(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    qint64 owner = req.playerId;
    if (req.has(QStringLiteral("u"))) {
        // A u that is present but not a usable id is refused; falling back to the caller would
        // show the wrong stables.
        const auto u = req.id(QStringLiteral("u"));
        if (!u) {
            out.refuse(QStringLiteral("That player does not exist."));
            return;
        }
        owner = *u;
    }
    Query p = db.query("SELECT username, brush_type, equips, stable_size, stable_pattern, scol1, scol2, scol3, scol4 "
                       "FROM players WHERE id=?",
                       owner);
    if (!p.next()) {
        out.refuse(QStringLiteral("That player does not exist."));
        return;
    }
    const bool own = owner == req.playerId;
    const int size = p.i32(3);
    out.set("stablename", p.str(0));
    // A friend's stables say so: the visitor may brush there.
    if (!own && db.value(0, "SELECT COUNT(*) FROM friends WHERE player_id=? AND friend_id=?", req.playerId, owner) > 0)
        out.set("friends", "1");
    // Brush type and remaining equips are sent only when the owner is the one asking.
    if (own) {
        out.set("brushType", p.i64(1));
        out.set("equips", items::equipsLeft(ctx, owner));
    }
    out.set("stablesize", size);
    out.set("expansion", expansionCost(size));
    // Sums the races of all horses under this owner, including those the alive filter below leaves
    // out of the list.
    out.set("uraces", db.value(0, "SELECT COALESCE(SUM(races),0) FROM horses WHERE owner_id=?", owner));
    // When the signed-in player may next run the seasonal event race (the stable module keeps it).
    out.set("nextevent", db.value(qint64(0), "SELECT next_event FROM stable_players WHERE player_id=?", req.playerId));
    // Without a pattern no colours are sent; paintStables accepts patterns from 1 up, so painted
    // stables pass this test.
    if (p.i64(4) > 0) {
        out.set("pattern", p.i64(4));
        out.set("scol1", p.i64(5));
        out.set("scol2", p.i64(6));
        out.set("scol3", p.i64(7));
        out.set("scol4", p.i64(8));
    }
    p = Query();
    // Ordering by id means a horse keeps its myh number as long as the ones before it stay.
    const std::string sql = std::string("SELECT ") + world::kHorseColumns
                            + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id"
                              " WHERE h.owner_id=? AND h.alive IN (1,3) ORDER BY h.id";
    Query h = db.query(sql.c_str(), owner);
    int n = 0;
    const qint64 now = ctx.clock.now();
    // Ids are collected so that the item queries run after the horse query is closed, not inside
    // its loop.
    std::vector<qint64> ids;
    while (h.next()) {
        // The viewer passed on is the caller, not the owner, so horses are marked as the viewer's
        // only in their own stables.
        world::writeHorse(out.json, "myh" + std::to_string(n++), h, req.playerId, now);
        ids.push_back(h.i64(0));
    }
    h = Query();
    for (qint64 id : ids)
        world::writeHorseItems(ctx, out.json, id);
}

// The first cash check serves the message; the UPDATE tests the cash again, so the charge and the
// extra place happen together or not at all. From size 5, 40000 is taken and the size becomes 6.
void expandStables(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    Query p = db.query("SELECT stable_size, cash FROM players WHERE id=?", req.playerId);
    if (!p.next()) {
        out.refuse(QStringLiteral("Your account could not be found."));
        return;
    }
    const int size = p.i32(0);
    const qint64 cash = p.i64(1);
    p = Query();
    if (size >= kMaxStableSize) {
        out.refuse(QStringLiteral("Your stables cannot grow any further."));
        return;
    }
    const qint64 cost = expansionCost(size);
    if (cash < cost) {
        out.refuse(QStringLiteral("You do not have enough cash to expand your stables."));
        return;
    }
    // No row changes if the cash has dropped below the cost since it was read.
    if (db.exec("UPDATE players SET cash=cash-?, stable_size=stable_size+1 WHERE id=? AND cash>=?", cost, req.playerId, cost) != 1) {
        out.refuse(QStringLiteral("You do not have enough cash to expand your stables."));
        return;
    }
    out.set("success", "1");
}

// Brings back one horse per call, the frozen one with the highest id. The room check comes before
// the charge, so a player with full stables pays nothing.
void unfreezeHorse(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    Query h = db.query("SELECT id, name FROM horses WHERE owner_id=? AND alive=4 ORDER BY id DESC LIMIT 1", req.playerId);
    if (!h.next()) {
        out.notice(QStringLiteral("You have no frozen horses."));
        return;
    }
    const qint64 horse = h.i64(0);
    const QString name = h.str(1);
    h = Query();
    // Counts the same alive codes that stables lists, so the horses shown there are the ones that
    // take up room.
    const qint64 inStables = db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive IN (1,3)", req.playerId);
    if (inStables >= db.value(0, "SELECT stable_size FROM players WHERE id=?", req.playerId)) {
        out.refuse(QStringLiteral("Your stables are full. Make room before bringing %1 back.").arg(name));
        return;
    }
    // Charges only if cash2 covers the price; otherwise no row changes and the horse stays at
    // alive 4.
    if (db.exec("UPDATE players SET cash2=cash2-? WHERE id=? AND cash2>=?", kUnfreezeZelcoins, req.playerId, kUnfreezeZelcoins) != 1) {
        out.refuse(QStringLiteral("You need %1 Zelcoins to bring %2 back.").arg(kUnfreezeZelcoins).arg(name));
        return;
    }
    db.exec("UPDATE horses SET alive=1 WHERE id=?", horse);
    out.success();
    out.notice(QStringLiteral("%1 is back in your stables.").arg(name));
}

// Stamps the time of the request; no data is removed here. A value above 0 means a request was
// made, so a second one leaves the first time in place.
void requestDeletion(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    if (db.value(0, "SELECT deletion_requested FROM players WHERE id=?", req.playerId) > 0) {
        out.notice(QStringLiteral("Your data deletion request was already received and is being processed."));
        return;
    }
    db.exec("UPDATE players SET deletion_requested=? WHERE id=?", req.ctx.clock.now(), req.playerId);
    out.success();
    out.notice(QStringLiteral("Your data deletion request has been received. It can take up to 2 weeks to process."));
}

} // namespace

// Binds the script names to the handlers above. Unlike the breeding module it runs no migration,
// so it has no failure to report.
bool registerWorldModule(Router &router, ServerContext &)
{
    router.add(qm::proto::world::GetCountries, getCountries);
    router.add(qm::proto::world::ChangeCountry, changeCountry);
    router.add(qm::proto::stable::GetStableHorses, stables);
    router.add(qm::proto::stable::ExpandStables, expandStables);
    router.add(qm::proto::stable::UnfreezeHorse, unfreezeHorse);
    router.add(qm::proto::accounts::RequestDataDelete, requestDeletion);
    return true;
}

} // namespace qms
