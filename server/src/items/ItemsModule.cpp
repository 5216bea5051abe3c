// The items module: its tables, the catalogue the server knows, delivery into storage and what a
// race does to the items a horse wears.
#include "items/ItemsModule.h"

#include <algorithm>

#include "Db.h"
#include "Modules.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "items/ItemScripts.h"
#include "protocol/ItemRules.h"

namespace qms {

namespace {

// Append new steps at the end; never edit a step that has shipped.
const std::vector<const char *> kItemSteps = {
    R"sql(
UPDATE items SET slot=CASE
    WHEN item_id BETWEEN 401 AND 418 THEN 1 WHEN item_id BETWEEN 101 AND 116 THEN 2
    WHEN item_id BETWEEN 151 AND 187 THEN 3 WHEN item_id BETWEEN 200 AND 202 THEN 4
    WHEN item_id IN (300, 301) THEN 5 WHEN item_id=303 THEN 10 ELSE slot END;
CREATE TABLE item_players(
    player_id INTEGER PRIMARY KEY,
    equips_day INTEGER NOT NULL DEFAULT 0,
    free_day INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE item_quotes(
    player_id INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    ref INTEGER NOT NULL,
    sub INTEGER NOT NULL,
    price INTEGER NOT NULL,
    currency INTEGER NOT NULL,
    expires INTEGER NOT NULL,
    PRIMARY KEY(player_id, kind, ref, sub)
);
CREATE INDEX items_owner_item ON items(owner_id, item_id);
)sql",
};

// Less than half of the largest 64-bit value, so adding two amounts up to this size cannot
// overflow before MIN cuts the sum back.
constexpr qint64 kMaxCash = 4000000000000000000LL;
constexpr int kWearPerRace = 5; // twenty races from new to broken

} // namespace

namespace items {

// The ranges have gaps, and an id in a gap gives NoKind, which deliver takes as a reason to write
// nothing.
int kindOf(int id)
{
    if (id >= 401 && id <= 418)
        return Saddle;
    if (id >= 101 && id <= 114)
        return Shoe;
    if (id >= 151 && id <= 187)
        return Treat;
    if (id >= 200 && id <= 202)
        return Brush;
    if (id == 300 || id == 301)
        return Licence;
    if (id == 303)
        return DnaCertificate;
    return NoKind;
}

int hayValue(int level)
{
    return qm::proto::items::rules::hayValue(level);
}

int treatUses(int id)
{
    return qm::proto::items::rules::treatUses(id);
}

// Repeated calls are harmless: a row that exists is kept with its days unchanged.
void ensurePlayer(Db &db, qint64 playerId)
{
    db.exec("INSERT OR IGNORE INTO item_players(player_id) VALUES(?)", playerId);
}

qint64 deliver(ServerContext &ctx, qint64 playerId, const Delivery &what)
{
    Db &db = ctx.db;
    const int kind = kindOf(what.catalogueId);
    if (kind == NoKind || playerId <= 0)
        return 0;
    if (!isEquipment(kind)) {
        // A quantity below 1 is raised to 1, so a delivery cannot shrink a stack.
        const int qty = std::max(1, what.quantity);
        // If several stacks of the same id exist, the oldest row grows and the others stay as they
        // are.
        const qint64 stack =
            db.value(0, "SELECT id FROM items WHERE owner_id=? AND item_id=? AND horse_id=0 ORDER BY id LIMIT 1", playerId,
                     what.catalogueId);
        if (stack > 0)
            return db.exec("UPDATE items SET quantity=quantity+? WHERE id=?", qty, stack) == 1 ? stack : 0;
        if (db.exec("INSERT INTO items(owner_id, item_id, slot, level, cond, quantity) VALUES(?,?,?,1,100,?)", playerId,
                    what.catalogueId, kind, qty)
            != 1)
            return 0;
        return db.lastInsertId();
    }
    // Levels outside 1..6 are pulled to the nearest end. The colours below keep only their lower
    // 24 bits, so 0x1FF8800 is stored as 0xFF8800.
    const int level = std::clamp(what.level, 1, 6);
    if (db.exec("INSERT INTO items(owner_id, item_id, slot, level, cond, special1, special2, special3, quantity) "
                "VALUES(?,?,?,?,100,?,?,?,1)",
                playerId, what.catalogueId, kind, level, what.colours[0] & 0xFFFFFF, what.colours[1] & 0xFFFFFF,
                what.colours[2] & 0xFFFFFF)
        != 1)
        return 0;
    // The id must be read before the haystack insert below, which would put its own row id in its
    // place.
    const qint64 id = db.lastInsertId();
    // Haystack finds are marked where the social module's haystack marks its own.
    if (what.haystack)
        db.exec("INSERT OR REPLACE INTO haystack_items(item_id, player_id, found) VALUES(?,?,?)", id, playerId,
                ctx.clock.now());
    return id;
}

qint64 afterRace(ServerContext &ctx, qint64 horseId, qint64 ownerId, int place, qint64 prize, bool cupWin)
{
    Db &db = ctx.db;
    // Collects the extra prize from all working gear first; it is paid in one update further down.
    qint64 extra = 0;
    bool cupSaddle = false;
    {
        // Only gear that still works pays; it is read before this race's wear.
        Query q = db.query("SELECT item_id, level FROM items WHERE horse_id=? AND slot IN (1,2) AND cond>0", horseId);
        while (q.next()) {
            // With a prize of 5000, item 411 adds 500, and item 416 at level 5 adds 2 + 5 = 7
            // percent, or 350. Both are reckoned from the original prize, so together they make
            // 850.
            const int id = q.i32(0), level = q.i32(1);
            if (id == 411)
                extra += prize / 10;
            else if (id == 416)
                extra += prize * (2 + std::clamp(level, 1, 6)) / 100;
            else if (id == 417)
                cupSaddle = true;
        }
    }
    // Wear applies whatever the place or the owner. At condition 5 an item still counts for this
    // race and is broken after it.
    db.exec("UPDATE items SET cond=MAX(0, cond-?) WHERE horse_id=? AND slot IN (1,2) AND cond>0", kWearPerRace, horseId);
    // The horse gains the points even when no money is paid out; both ratings stop at 100.
    if (cupSaddle && cupWin)
        db.exec("UPDATE horses SET strength=MIN(100, strength+2), endurance=MIN(100, endurance+2) WHERE id=?", horseId);
    // Without an owner or a place there is nobody to pay, so the result is reset to 0 and tells
    // the caller only what was really paid. The cap applies to the cash, not to the prize total.
    if (extra > 0 && ownerId > 0 && place >= 1)
        db.exec("UPDATE players SET prize=prize+?, cash=MIN(cash+?, ?) WHERE id=?", extra, extra, kMaxCash, ownerId);
    else
        extra = 0;
    return extra;
}

// Item 414 depends on the age passed in: it counts at 20 and not at 19. Gear that is worn out is
// left out by the query.
int trainingBonus(ServerContext &ctx, qint64 horseId, int age)
{
    int bonus = 0;
    Query q = ctx.db.query("SELECT item_id FROM items WHERE horse_id=? AND slot IN (1,2) AND cond>0", horseId);
    while (q.next()) {
        const int id = q.i32(0);
        if (id == 103 || (id >= 401 && id <= 407) || (id == 414 && age >= 20))
            bonus = 1; // one training item is enough; they do not add up
    }
    return bonus;
}

} // namespace items

// False means that the update did not change exactly one row, as with an unknown username.
bool setPlayerVip(Db &db, const QString &username, bool vip)
{
    return db.exec("UPDATE players SET vip=? WHERE username=?", vip ? 1 : 0, username) == 1;
}

bool registerItemsModule(Router &router, ServerContext &ctx)
{
    // The tables have to be in place before any script can run against them, so a failed migration
    // registers none of the scripts.
    if (!ctx.db.migrate(QStringLiteral("items"), kItemSteps))
        return false;
    items::registerItemScripts(router, ctx);
    items::registerShopScripts(router, ctx);
    items::registerScienceScripts(router, ctx);
    return true;
}

} // namespace qms
