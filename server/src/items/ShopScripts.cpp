// The shop: a daily stock drawn from a seed per day, so every player sees the same shelves and a
// day's list can be checked again when something from it is bought.
#include <algorithm>
#include <random>
#include <vector>

#include "Db.h"
#include "Rng.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "items/ItemScripts.h"
#include "items/ItemsModule.h"
#include "items/Shop.h"
#include "protocol/ItemsScripts.h"

namespace qms::items {

namespace {

namespace proto = qm::proto::items;

// Indexed by level, so slot 0 only keeps levels 1 to 3 lined up. The value multiplies a base
// price: a level 3 item from ids 101 to 112 costs 4000 * 8 = 32000.
constexpr qint64 kLevelPrice[4] = {0, 1, 3, 8};

// Ids with a text of their own are matched first, then the kind decides; an id that fits neither
// gets an empty description.
QString describe(int id)
{
    switch (id) {
    case 101: return QStringLiteral("Gold plating for staying power: more endurance in every race.");
    case 102: return QStringLiteral("Light and stiff: more strength in every race.");
    case 103: return QStringLiteral("Made for the training ground: training gains grow.");
    case 104: return QStringLiteral("Grips on fast going.");
    case 105: return QStringLiteral("Grips on good going.");
    case 106: return QStringLiteral("Grips on dead going.");
    case 107: return QStringLiteral("Grips on slow going.");
    case 108: return QStringLiteral("Grips on heavy going.");
    case 109: return QStringLiteral("A boost for geldings.");
    case 110: return QStringLiteral("A boost in fields of six or fewer.");
    case 111: return QStringLiteral("A boost over middle distances.");
    case 112: return QStringLiteral("A boost in open races.");
    case 300: return QStringLiteral("Sell any number of horses to other players for 7 days.");
    case 301: return QStringLiteral("Sell any number of horses to other players for 2 days.");
    default: break;
    }
    switch (kindOf(id)) {
    case Treat: return QStringLiteral("Training counts double for %1 sessions.").arg(treatUses(id));
    case Saddle: return QStringLiteral("A saddle in colours of your choice: training gains grow.");
    default: return {};
    }
}

// The world's own shop seed, so two worlds keep different shelves.
quint32 shopSalt(ServerContext &ctx)
{
    // A stored text that is not a number reads as 0, and the shelves would then depend on the day
    // alone.
    return quint32(ctx.db.text("SELECT value FROM world_meta WHERE key='shop_salt'").toUInt());
}

// Of the ten remainders 0 to 5 give level 1, 6 to 8 level 2 and 9 level 3, so roughly 60, 30 and
// 10 percent.
int levelDraw(std::mt19937 &g)
{
    const uint32_t r = g() % 10;
    return r < 6 ? 1 : r < 9 ? 2 : 3;
}

// `count` distinct ids from [lo, hi] in drawn order.
std::vector<int> pick(std::mt19937 &g, int lo, int hi, int count)
{
    std::vector<int> ids;
    for (int id = lo; id <= hi; ++id)
        ids.push_back(id);
    // A Fisher-Yates shuffle written out by hand, because the result of std::shuffle may differ
    // between standard libraries while mt19937 output is laid down. It shuffles the whole range
    // before cutting it to count, so the number of draws depends on the range only: 151 to 155
    // takes four.
    for (int i = int(ids.size()) - 1; i > 0; --i)
        std::swap(ids[size_t(i)], ids[size_t(g() % uint32_t(i + 1))]);
    ids.resize(size_t(std::min<int>(count, int(ids.size()))));
    return ids;
}

// Sends the shelves as numbered keys from si0id, si0sid and so on. The sid has to come back with a
// purchase, as buyShopItem finds the shelf by it.
void getShopItems(Request &req, Reply &out)
{
    const auto stock = shopStock(req.ctx, req.ctx.clock.now() / 86400);
    int n = 0;
    for (const StockEntry &e : stock) {
        const std::string p = "si" + std::to_string(n++);
        out.add(p + "id", QString::number(e.catalogueId));
        out.add(p + "sid", QString::number(e.sid));
        out.add(p + "type", QString::number(kindOf(e.catalogueId)));
        out.add(p + "level", QString::number(e.level));
        out.add(p + "cost", QString::number(e.cost));
        out.add(p + "desc", e.description);
    }
}

// Builds today's stock again and takes price, level and kind from it, so the request only names a
// shelf. The checks on stock, VIP, quantity and colours come before the first write, so a refusal
// there costs the player nothing.
void buyShopItem(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    const qint64 now = ctx.clock.now();
    const qint64 today = now / 86400;
    const auto sid = req.id(QStringLiteral("sid"));
    const auto item = req.id(QStringLiteral("i"));
    const auto stock = shopStock(ctx, today);
    // The sid contains the day, so one from yesterday's list matches nothing after the day
    // changes. The catalogue id must agree as well.
    const auto it = std::find_if(stock.begin(), stock.end(), [&](const StockEntry &e) { return sid && e.sid == *sid; });
    if (it == stock.end() || !item || it->catalogueId != *item) {
        out.refuse(QStringLiteral("That item is no longer in stock. We get new stock in every day."));
        return;
    }
    const StockEntry &e = *it;
    const int kind = kindOf(e.catalogueId);
    if (e.vipOnly && db.value(0, "SELECT vip FROM players WHERE id=?", req.playerId) == 0) {
        out.refuse(QStringLiteral("This item can only be purchased by VIP players."));
        return;
    }
    qint64 qty = 1;
    if (req.has(QStringLiteral("q"))) {
        const auto q = req.integer(QStringLiteral("q"), 1, kind == Treat ? kMaxTreatsPerBuy : 1);
        if (!q) {
            out.refuse(kind == Treat ? QStringLiteral("You can buy 1 to 10 treats at a time.")
                                     : QStringLiteral("You can buy one of those at a time."));
            return;
        }
        qty = *q;
    }
    Delivery d;
    d.catalogueId = e.catalogueId;
    d.level = e.level;
    d.quantity = int(qty);
    if (kind == Saddle) {
        // The request fields col3, col4 and col5 fill colours 0 to 2. Values up to 32 bits are
        // accepted and cut to the low 24, so 0xFF112233 is kept as 0x112233.
        for (int c = 0; c < 3; ++c) {
            const auto colour = req.integer(QStringLiteral("col%1").arg(c + 3), 0, 0xFFFFFFFFLL);
            if (!colour) {
                out.refuse(QStringLiteral("Please choose your saddle's colours first."));
                return;
            }
            d.colours[size_t(c)] = *colour & 0xFFFFFF;
        }
    }
    if (e.cost == 0) {
        // Something free is free once a day.
        ensurePlayer(db, req.playerId);
        // Checks and marks the day in one statement: the row only changes when free_day is not yet
        // today, so a second try updates nothing and is refused. It needs an existing row, hence
        // ensurePlayer first.
        if (db.exec("UPDATE item_players SET free_day=? WHERE player_id=? AND free_day<>?", today, req.playerId, today) != 1) {
            out.refuse(QStringLiteral("You have already had today's free item."));
            return;
        }
    }
    const qint64 total = e.cost * qty;
    // The cash test sits inside the update, so the balance cannot drop below zero. Five treats at
    // 1500 need 7500 in hand; a total of 0 skips the charge.
    if (total > 0 && db.exec("UPDATE players SET cash=cash-? WHERE id=? AND cash>=?", total, req.playerId, total) != 1) {
        out.refuse(QStringLiteral("You do not have enough cash for that."));
        return;
    }
    if (kind == Licence) {
        // A licence works from the moment it is bought; it never sits in storage.
        const qint64 days = e.catalogueId == 300 ? 7 : 2;
        db.exec("INSERT OR IGNORE INTO stable_players(player_id) VALUES(?)", req.playerId);
        // Time is added to whichever is later, now or the current end, so buying early loses
        // nothing: with one day left, licence 300 leads to eight days. The insert before it leaves
        // an existing row alone.
        db.exec("UPDATE stable_players SET license_until=MAX(license_until, ?)+? WHERE player_id=?", now, days * 86400,
                req.playerId);
    } else if (deliver(ctx, req.playerId, d) == 0) {
        out.refuse(QStringLiteral("That item could not be delivered."));
        return;
    }
    out.success();
}

} // namespace

// Every draw comes from one generator in a set order, so adding, removing or moving a draw changes
// the shelves that follow it, also for the day already on show.
std::vector<StockEntry> shopStock(ServerContext &ctx, qint64 day)
{
    // The multiplier is odd, so different day numbers stay different after the cut to 32 bits; the
    // salt then shifts the whole sequence for this world.
    std::mt19937 g(shopSalt(ctx) ^ quint32(quint64(day) * 2654435761ULL));
    std::vector<StockEntry> stock;
    auto add = [&](int id, int level, qint64 cost) {
        StockEntry e;
        // Positions start at 1 and a day has at most 13 shelves, well below the 100 set aside. On
        // day 20000 the first treat is 2000001 and licence 300 is 2000011.
        e.sid = day * 100 + qint64(stock.size()) + 1;
        e.catalogueId = id;
        e.level = level;
        e.cost = cost;
        e.description = describe(id);
        e.vipOnly = kindOf(id) == Saddle || kindOf(id) == Licence;
        stock.push_back(e);
    };
    constexpr qint64 treatPrice[] = {500, 750, 1000, 1500, 2500}; // ids 151..155
    for (int id : pick(g, 151, 155, 4))
        add(id, 1, treatPrice[id - 151]);
    // The three ids are all drawn before the loop starts, then one level is drawn for each.
    for (int id : pick(g, 101, 112, 3)) {
        const int level = levelDraw(g);
        add(id, level, 4000 * kLevelPrice[level]);
    }
    for (int id : pick(g, 401, 409, 3)) {
        const int level = levelDraw(g);
        add(id, level, 6000 * kLevelPrice[level]);
    }
    add(300, 1, 25000);
    add(301, 1, 9000);
    // About one day in four adds a free 103. The same id may already stand on a priced shelf, and
    // the sid tells the two apart.
    if (g() % 4 == 0)
        add(103, 1, 0);
    return stock;
}

void registerShopScripts(Router &router, ServerContext &ctx)
{
    // Drawn from a copy of the freshly seeded world source: the same seed gives the same shelves,
    // and the world's own draws are not moved on.
    Rng copy = ctx.rng;
    // Only the first start of a world stores a salt; later starts keep it. Replacing it would
    // change the shelves in the middle of a day, and the sids already sent would name other items.
    ctx.db.exec("INSERT OR IGNORE INTO world_meta(key, value) VALUES('shop_salt', ?)",
                QString::number(copy.next() ^ 0x5A17u));
    router.add(proto::GetShopItems, getShopItems);
    router.add(proto::BuyShopPermaItem, buyShopItem);
}

} // namespace qms::items
