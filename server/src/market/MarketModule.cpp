// The horse market. New horses are foals of the game's own horses, bred when the stock runs low
// and priced by their ratings; they are bought at once. Players' horses for sale are listed here
// and bought through the horse panel ("buy-market-player-horse.php").
#include "market/MarketModule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Db.h"
#include "Rng.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "breeding/Genetics.h"
#include "protocol/BreedingScripts.h"
#include "stable/StableScripts.h"

namespace qms {

namespace {

constexpr int kAlive = 6;                 // a new horse waiting at the market
constexpr int kNewStock = 12;             // new horses on offer (ratings 0 to kNewMaxRating)
constexpr int kEvoStock = 4;              // new Evo horses (rating 31), priced in Zelcoins
constexpr int kNewMaxRating = 12;
constexpr double kStockSeconds = 86400;   // world seconds a new horse stays on offer
// The cap on rows in one reply, for new horses and players' horses alike; sorting by cost makes it
// keep the cheapest.
constexpr int kListMax = 40;

// These values arrive from the client as the request field a, so their numbers must not change.
enum Type { NewHorses = 0, AllForSale = 1, Mares = 2, Stallions = 3, Geldings = 4, EvoHorses = 5 };

// Price ranges by the index the client sends (1 = any).
struct Range
{
    // Both ends are included, as the lists filter with BETWEEN: a horse at exactly 10000 shows
    // under index 2 and index 3.
    qint64 lo, hi;
};
// The client counts from 1 and the array from 0, so pr=3 reads element 2, 10000 to 50000.
constexpr std::array<Range, 6> kRanges{{
    {0, std::numeric_limits<qint64>::max()},
    {0, 10000},
    {10000, 50000},
    {50000, 250000},
    {250000, 1000000},
    {1000000, std::numeric_limits<qint64>::max()},
}};

// Both indexes are partial. The list queries write alive=6 and stud=3 as literals so that SQLite
// can see the index condition is met; a bound parameter there could lose the index.
const std::vector<const char *> kSteps = {
    R"sql(
ALTER TABLE horses ADD COLUMN market_until INTEGER NOT NULL DEFAULT 0;
CREATE INDEX horses_market_stock ON horses(market_until) WHERE alive=6;
CREATE INDEX horses_for_sale ON horses(cost) WHERE stud=3;
)sql",
};

// A new Evo horse costs a tenth of the Zelcoin base of its rating, plus its ratings.
qint64 zelcoinPrice(int breeding, int strength, int endurance)
{
    // The tenth is cut to a whole number before the ratings are added. With a base of 1000,
    // strength 20 and endurance 30 the price is 100 + 2 * 50 = 200.
    return qint64(breeding::zelcoinBase(breeding) * 0.1f) + 2 * qint64(strength + endurance);
}

// The cost column does not say which currency it holds; a rating above 30 does. restock, the list
// query and buyMarketHorse split at the same 30, so all of them have to change together.
qint64 priceOf(int breeding, int strength, int endurance)
{
    return breeding > 30 ? zelcoinPrice(breeding, strength, endurance)
                         : stable::marketPrice(breeding, strength, endurance, 0);
}

// Runs when a list of new horses is asked for and tops up only the kind asked for. Horses past
// their time are deleted before the count, as they would otherwise take up places and hold back
// new ones.
void restock(ServerContext &ctx, bool evo)
{
    Db &db = ctx.db;
    const qint64 now = ctx.clock.now();
    db.exec("DELETE FROM horses WHERE alive=6 AND owner_id=0 AND market_until<=?", now);
    const qint64 have = evo ? db.value(0, "SELECT COUNT(*) FROM horses WHERE alive=6 AND breeding>30")
                            : db.value(0, "SELECT COUNT(*) FROM horses WHERE alive=6 AND breeding<=30");
    // At least one second, because a scaled time that rounds to 0 would make the horse expire at
    // the moment it is bred.
    const qint64 until = now + std::max<qint64>(1, qint64(std::llround(ctx.scaled(kStockSeconds))));
    // Breeds only the shortfall: with 9 ordinary horses on offer 3 are added, and with 12 or more
    // none.
    for (qint64 i = have; i < (evo ? kEvoStock : kNewStock); ++i) {
        const int rating = evo ? breeding::kMaxPedigree : ctx.rng.range(0, kNewMaxRating);
        breeding::Foal f = breeding::computerFoal(ctx, rating);
        // The rating asked for replaces the one on the foal, so the stored horse, its price and
        // the count above agree on which side of 30 it falls.
        f.breeding = rating;
        breeding::Placement p;
        p.alive = kAlive;
        const qint64 id = breeding::insertFoal(ctx, f, p);
        // Expiry and price are written only when the insert gave an id. Until then the horse has
        // the default market_until of 0, which keeps it out of the list.
        if (id > 0)
            db.exec("UPDATE horses SET market_until=?, cost=? WHERE id=?", until,
                    priceOf(f.breeding, f.startStrength, f.startEndurance), id);
    }
}

void getMarketHorses(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    // A missing or out-of-range type falls back to new horses, and a bad price range to index 1,
    // any price, so the request is not refused for them.
    const int type = int(req.integer(QStringLiteral("a"), 0, 5).value_or(NewHorses));
    const Range range = kRanges[size_t(req.integer(QStringLiteral("pr"), 1, qint64(kRanges.size())).value_or(1) - 1)];
    const qint64 now = ctx.clock.now();
    const bool stock = type == NewHorses || type == EvoHorses;
    // A left join, since new horses have owner 0 and an inner join would drop every horse without
    // a matching player.
    std::string sql = std::string("SELECT ") + world::kHorseColumns + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id ";
    Query q;
    if (stock) {
        restock(ctx, type == EvoHorses);
        // Zelcoin prices are not in dollars: the evo list ignores the price range.
        sql += "WHERE h.alive=6 AND h.owner_id=0 AND h.market_until>?1 AND "
               "CASE WHEN ?2=1 THEN h.breeding>30 ELSE h.breeding<=30 AND h.cost BETWEEN ?3 AND ?4 END "
               "ORDER BY h.cost, h.id LIMIT ?5";
        q = ctx.db.query(sql.c_str(), now, type == EvoHorses ? 1 : 0, range.lo, range.hi, kListMax);
    } else {
        // Turns the list type into the stored gender code, where 0 stands for all of them and
        // switches the filter off in the query.
        const int gender = type == Mares ? 1 : type == Stallions ? 3 : type == Geldings ? 2 : 0;
        // The asking player's own horses are left out. The id as second sort key keeps horses of
        // equal cost in a steady order.
        sql += "WHERE h.stud=3 AND h.alive=1 AND h.owner_id>0 AND h.owner_id<>?1 AND (?2=0 OR h.gender=?2) "
               "AND h.cost BETWEEN ?3 AND ?4 ORDER BY h.cost, h.id LIMIT ?5";
        q = ctx.db.query(sql.c_str(), req.playerId, gender, range.lo, range.hi, kListMax);
    }
    int n = 0;
    for (; q.next(); ++n) {
        const std::string pre = "mh" + std::to_string(n);
        world::writeHorse(out.json, pre, q, req.playerId, now);
        if (stock) {
            // A new horse has no name until its buyer gives it one, and is simply "in the game".
            out.set(pre + "name", "");
            out.set(pre + "alive", "1");
        }
    }
    out.set("count", n);
}

// Reads the horse again instead of relying on the list the client saw, then checks stalls, takes
// the price and hands the horse over, in that order.
void buyMarketHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    const qint64 now = ctx.clock.now();
    const auto id = req.id(QStringLiteral("h"));
    Query q;
    if (id)
        q = db.query("SELECT alive, owner_id, market_until, cost, breeding FROM horses WHERE id=?", *id);
    // The id test comes first, so without an id the empty query is never stepped.
    if (!id || !q.next()) {
        out.refuse(QStringLiteral("That horse could not be found."));
        return;
    }
    // An expiry equal to now already counts as gone, the same limit as in restock and the list
    // query.
    if (q.i32(0) != kAlive || q.i64(1) != 0 || q.i64(2) <= now) {
        out.refuse(q.i32(0) == 1 && q.i64(1) > 0
                       ? QStringLiteral("Players' horses are bought from the horse's own panel.")
                       : QStringLiteral("That horse has already been sold."));
        return;
    }
    const qint64 price = q.i64(3);
    const bool zelcoins = q.i32(4) > 30;
    // Price and currency are copied out beforehand, because the row can no longer be read once the
    // query is dropped.
    q = Query();
    const qint64 stalls = db.value(0, "SELECT stable_size FROM players WHERE id=?", req.playerId);
    // Horses with alive 1 or 3 take up a stall. Reaching the size is enough to refuse: 10 horses
    // in a stable of 10 leave no room.
    if (db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive IN (1,3)", req.playerId) >= stalls) {
        out.refuse(QStringLiteral("Your stables are full. Expand them or make room first."));
        return;
    }
    // The balance is tested in the same statement that lowers it, so a row count other than 1
    // means the player could not pay.
    const int paid = zelcoins ? db.exec("UPDATE players SET cash2=cash2-? WHERE id=? AND cash2>=?", price, req.playerId, price)
                              : db.exec("UPDATE players SET cash=cash-? WHERE id=? AND cash>=?", price, req.playerId, price);
    if (paid != 1) {
        out.refuse(zelcoins ? QStringLiteral("You need %1 Zelcoins to buy this horse.").arg(price)
                            : QStringLiteral("You need $%1 to buy this horse.").arg(price));
        return;
    }
    // Matching alive=6 again lets a horse be sold only once. Clearing cost removes the market
    // price from a column that also holds the asking price of players' horses.
    if (db.exec("UPDATE horses SET owner_id=?, alive=1, purchased=?, market_until=0, cost=0, birthday_ms=? "
                "WHERE id=? AND alive=6",
                req.playerId, now, ctx.clock.nowMs() + breeding::dayMs(ctx), *id)
        != 1) {
        out.refuse(QStringLiteral("That horse has already been sold."));
        return;
    }
    out.success();
}

} // namespace

bool registerMarketModule(Router &router, ServerContext &ctx)
{
    // The scripts are added only after the migration succeeds, as their queries need the
    // market_until column.
    if (!ctx.db.migrate(QStringLiteral("market"), kSteps))
        return false;
    namespace p = qm::proto::breeding;
    router.add(QString::fromLatin1(p::GetMarketHorses), getMarketHorses);
    router.add(QString::fromLatin1(p::BuyMarketHorse), buyMarketHorse);
    return true;
}

} // namespace qms
