// Storage, equipment, treats and the blacksmith. Items change hands only inside the script's
// transaction, and only items the caller owns are touched.
#include "items/ItemScripts.h"

#include <algorithm>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "items/ItemsModule.h"
#include "protocol/ItemsScripts.h"
#include "social/SocialCommon.h"

namespace qms::items {

namespace {

namespace proto = qm::proto::items;

constexpr int kEquipsPerDay = 3;
constexpr int kVipEquipsPerDay = 10;
// Indexed by the level itself, so entry 0 is a filler; repairPrice clamps the level to 1..6 before
// it reads the table.
constexpr qint64 kRepairPerPoint[7] = {0, 40, 80, 160, 320, 640, 1000}; // by level

// writeRow reads these columns by position, so a change of order here needs the same change there.
// The subquery refers to items.id, so a statement using this list must select from items without
// an alias.
const char *const kItemColumns =
    "id, item_id, horse_id, slot, level, cond, special1, special2, special3, quantity, "
    "EXISTS(SELECT 1 FROM haystack_items x WHERE x.item_id=items.id)";

void writeRow(qm::Json &out, const std::string &p, const Query &q)
{
    auto num = [&](const char *key, qint64 v) { out.add(p + key, qm::Json(std::to_string(v))); };
    // A row with slot 0 carries no stored kind, so the kind is worked out from the catalogue id
    // instead.
    const int kind = q.i32(3) > 0 ? q.i32(3) : kindOf(q.i32(1));
    // The row id goes out as "eid" for equipment and as "sid" for stacks, while "id" is the
    // catalogue id for both.
    num(isEquipment(kind) ? "eid" : "sid", q.i64(0));
    num("id", q.i64(1));
    num("type", kind);
    num("hid", q.i64(2));
    num("level", isEquipment(kind) ? q.i64(4) : 1);
    if (isEquipment(kind))
        num("cond", q.i64(5));
    num("spec1", q.i64(6));
    num("spec2", q.i64(7));
    num("spec3", q.i64(8));
    num("qty", q.i64(9));
    // The key is left out altogether for an item without a haystack mark; it is not sent as 0.
    if (q.i64(10))
        num("hs", 1);
}

// Writes the items under the prefixes itm0, itm1 and so on, with no gaps, and returns how many
// there were. The two list scripts send that number along, each under its own key.
int writeItems(ServerContext &ctx, Reply &out, qint64 playerId)
{
    const std::string sql = std::string("SELECT ") + kItemColumns + " FROM items WHERE owner_id=? AND quantity>0 ORDER BY id";
    Query q = ctx.db.query(sql.c_str(), playerId);
    int n = 0;
    while (q.next())
        writeRow(out.json, "itm" + std::to_string(n++), q);
    return n;
}

// A copy of the row as it was when the script began. Later updates do not change it, so a handler
// can still use these values after it has altered or deleted the row.
struct Item
{
    qint64 id = 0, horse = 0;
    int catalogueId = 0, kind = 0, level = 1, cond = 100, quantity = 0;
    bool haystack = false;
};

// The caller's own item named by `param`.
std::optional<Item> ownItem(Request &req, Reply &out, const char *param)
{
    // The owner is part of the WHERE clause, so an unknown id, an emptied stack and another
    // player's item all get the same refusal. The refusal is already in the reply when nothing is
    // returned, and the caller just leaves.
    const auto id = req.id(QString::fromLatin1(param));
    if (id) {
        Query q = req.ctx.db.query("SELECT id, horse_id, item_id, slot, level, cond, quantity, "
                                   "EXISTS(SELECT 1 FROM haystack_items x WHERE x.item_id=items.id) FROM items "
                                   "WHERE id=? AND owner_id=? AND quantity>0",
                                   *id, req.playerId);
        if (q.next()) {
            Item it;
            it.id = q.i64(0);
            it.horse = q.i64(1);
            it.catalogueId = q.i32(2);
            it.kind = q.i32(3) > 0 ? q.i32(3) : kindOf(it.catalogueId);
            it.level = q.i32(4);
            it.cond = q.i32(5);
            it.quantity = q.i32(6);
            it.haystack = q.i64(7) != 0;
            return it;
        }
    }
    out.refuse(QStringLiteral("That item is not yours."));
    return std::nullopt;
}

struct Horse
{
    qint64 id = 0;
    QString name;
    int treat = 0, treatLeft = 0, happy = 0;
};

// Works like ownItem, with the refusal written here. Only alive=1 matches, so a frozen horse
// (alive=4) can be neither equipped nor fed.
std::optional<Horse> ownHorse(Request &req, Reply &out)
{
    const auto id = req.id(QStringLiteral("h"));
    if (id) {
        Query q = req.ctx.db.query("SELECT id, name, treat, treat_left, happy FROM horses "
                                   "WHERE id=? AND owner_id=? AND alive=1",
                                   *id, req.playerId);
        if (q.next())
            return Horse{q.i64(0), q.str(1), q.i32(2), q.i32(3), q.i32(4)};
    }
    out.refuse(QStringLiteral("That horse is not in your stables."));
    return std::nullopt;
}

} // namespace

// The allowance is restored on the first look of a new day.
qint64 equipsLeft(ServerContext &ctx, qint64 playerId)
{
    Db &db = ctx.db;
    // The row must exist before the day is compared and stored. Without it the equips_day update
    // would match nothing, and the allowance would come back on every call instead of once a day.
    ensurePlayer(db, playerId);
    const qint64 day = ctx.clock.now() / 86400;
    if (db.value(0, "SELECT equips_day FROM item_players WHERE player_id=?", playerId) != day) {
        const bool vip = db.value(0, "SELECT vip FROM players WHERE id=?", playerId) != 0;
        // MAX tops the count up to the allowance but takes nothing away: with an allowance of 3, a
        // player with 1 left gets 3, and one holding 7 keeps 7. Unused equips therefore do not add
        // up from day to day.
        db.exec("UPDATE players SET equips=MAX(equips, ?) WHERE id=?", vip ? kVipEquipsPerDay : kEquipsPerDay, playerId);
        db.exec("UPDATE item_players SET equips_day=? WHERE player_id=?", day, playerId);
    }
    return db.value(0, "SELECT equips FROM players WHERE id=?", playerId);
}

namespace {

// The balance test and the subtraction are one statement, so cash cannot go below zero here; too
// little cash changes no row and gives false. An amount of zero or less counts as paid without
// touching the table.
bool spendCash(Db &db, qint64 playerId, qint64 amount)
{
    return amount <= 0 || db.exec("UPDATE players SET cash=cash-? WHERE id=? AND cash>=?", amount, playerId, amount) == 1;
}

QString dollars(qint64 v)
{
    QString digits = QString::number(v);
    // Commas go in from the right, so the positions still to come do not shift. For 1234567 the
    // loop inserts at 4 and then at 1, giving 1,234,567; it stops before 0, so 123 gets no leading
    // comma.
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return QStringLiteral("$") + digits;
}

// ---- storage -------------------------------------------------------------------------------

void allUserItems(Request &req, Reply &out)
{
    out.set("itemcount", writeItems(req.ctx, out, req.playerId));
}

// Sends the same rows as allUserItems, but the count goes under "items" instead of "itemcount".
void userItems(Request &req, Reply &out)
{
    out.set("items", writeItems(req.ctx, out, req.playerId));
}

// ---- equipment -----------------------------------------------------------------------------

void equipItem(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    // Apart from the daily top-up done here, nothing is written until all the checks below have
    // passed, so a refused request costs no equip.
    const qint64 equips = equipsLeft(ctx, req.playerId);
    out.set("equips", equips); // also with a refusal: the panel's count stays true
    const auto item = ownItem(req, out, "i");
    if (!item)
        return;
    if (!isEquipment(item->kind)) {
        out.refuse(QStringLiteral("Only saddles and horseshoes can be equipped."));
        return;
    }
    if (item->cond <= 0) {
        out.refuse(QStringLiteral("That item is broken. The blacksmith can repair it."));
        return;
    }
    const auto horse = ownHorse(req, out);
    if (!horse)
        return;
    // This test has to come before the next one, which would otherwise tell the player that
    // another horse is wearing the item.
    if (item->horse == horse->id) {
        out.refuse(QStringLiteral("%1 is already wearing it.").arg(horse->name));
        return;
    }
    if (item->horse != 0) {
        out.refuse(QStringLiteral("Another horse is wearing that item. Take it off first."));
        return;
    }
    if (equips <= 0) {
        out.refuse(QStringLiteral("You have no equips left today. More tomorrow!"));
        return;
    }
    // One item per cell: whatever the horse wore there goes back to storage.
    ctx.db.exec("UPDATE items SET horse_id=0 WHERE horse_id=? AND slot=?", horse->id, item->kind);
    // The slot is stored along with the horse because unequipItem and the one-per-cell update
    // above find worn gear by horse and slot. A row that still had slot 0 gets its kind here.
    ctx.db.exec("UPDATE items SET horse_id=?, slot=? WHERE id=?", horse->id, item->kind, item->id);
    ctx.db.exec("UPDATE players SET equips=equips-1 WHERE id=?", req.playerId);
    // The local count was read before the subtraction, so the new value is sent to replace the one
    // set at the start.
    out.set("equips", equips - 1);
    out.success();
}

// Taking an item off costs no equip; the count is only reported. Broken gear can be taken off too,
// as the condition is not looked at.
void unequipItem(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    out.set("equips", equipsLeft(ctx, req.playerId));
    const auto slot = req.integer(QStringLiteral("s"), Saddle, Shoe);
    const auto horse = ownHorse(req, out);
    if (!horse)
        return;
    // A slot that is missing or is neither saddle nor shoe gives id 0, and so ends in the same
    // refusal as an empty cell.
    const qint64 id = slot ? ctx.db.value(0, "SELECT id FROM items WHERE horse_id=? AND slot=? AND owner_id=?", horse->id,
                                          *slot, req.playerId)
                           : 0;
    if (id <= 0) {
        out.refuse(QStringLiteral("%1 is not wearing anything there.").arg(horse->name));
        return;
    }
    // Only the horse is cleared. The slot stays, since it also records the kind of the item while
    // it lies in storage.
    ctx.db.exec("UPDATE items SET horse_id=0 WHERE id=?", id);
    out.set("itemid", id);
    out.success();
}

void equipTreat(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const auto item = ownItem(req, out, "i");
    if (!item)
        return;
    // The horse stores the treat as its catalogue id minus 150, and hadTreat takes zero or less to
    // mean no treat. An id of 150 or below would therefore be lost as soon as it was fed.
    if (item->kind != Treat || item->catalogueId <= 150) {
        out.refuse(QStringLiteral("Only treats can be fed."));
        return;
    }
    const auto horse = ownHorse(req, out);
    if (!horse)
        return;
    // Both values count: a treat with no uses left is no longer a treat, so it is replaced without
    // asking and the new one brings its full happiness.
    const bool hadTreat = horse->treat > 0 && horse->treatLeft > 0;
    if (hadTreat && req.param(QStringLiteral("confirm")) != QLatin1String("1")) {
        out.set("success", "2"); // asks the player first; nothing is used
        return;
    }
    // The last one of a stack is deleted, so no row with quantity 0 stays behind.
    if (item->quantity > 1)
        ctx.db.exec("UPDATE items SET quantity=quantity-1 WHERE id=?", item->id);
    else
        ctx.db.exec("DELETE FROM items WHERE id=?", item->id);
    // The new count overwrites the old one, so uses left over from an earlier treat are lost
    // rather than added. Happiness stops at 100: a first treat takes 95 to 100, not to 105.
    const int uses = treatUses(item->catalogueId);
    // A second treat replaces the first but brings no extra happiness.
    ctx.db.exec("UPDATE horses SET treat=?, treat_left=?, happy=MIN(100, happy+?) WHERE id=?", item->catalogueId - 150,
                uses, hadTreat ? 0 : 10, horse->id);
    out.set("treatleft", uses);
    out.success();
}

// ---- the blacksmith ------------------------------------------------------------------------

qint64 repairPrice(int level, int cond)
{
    // Each missing point of condition costs the level's rate. A level 3 item at 40 costs 60 * 160
    // = 9600, and a broken level 1 item 100 * 40 = 4000. The clamp to 99 keeps at least one point
    // on the bill.
    return qint64(100 - std::clamp(cond, 0, 99)) * kRepairPerPoint[std::clamp(level, 1, 6)];
}

// The quote exchange both repairs share. Returns true when the echoed quote is good and used up.
bool confirmQuote(Request &req, Reply &out, int kind, qint64 ref, qint64 price)
{
    // Repairs take two requests: one without "c" stores a quote and sends the price, and the next
    // sends that price back as "c". Whenever this returns false the reply is already filled, with
    // a price or a refusal, and the caller must stop without charging.
    Db &db = req.ctx.db;
    const qint64 now = req.ctx.clock.now();
    const QString c = req.param(QStringLiteral("c"));
    if (c.isEmpty()) {
        giveQuote(db, req.playerId, kind, ref, 0, price, 0, now);
        out.set("quote", price);
        return false;
    }
    switch (takeQuote(db, req.playerId, kind, ref, 0, req.integer(QStringLiteral("c")), price, 0, now)) {
    case QuoteCheck::Ok:
        return true;
    case QuoteCheck::Stale:
        // takeQuote has already removed the old quote, so a new one is stored at today's price and
        // the player has to confirm again.
        giveQuote(db, req.playerId, kind, ref, 0, price, 0, now);
        out.set("quote", price);
        return false;
    case QuoteCheck::Missing:
        out.refuse(QStringLiteral("That quote has run out. Please ask again."));
        return false;
    case QuoteCheck::Changed:
        out.refuse(QStringLiteral("That is not the price you were quoted."));
        return false;
    }
    return false;
}

void repairItem(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const auto item = ownItem(req, out, "i");
    if (!item)
        return;
    if (!isEquipment(item->kind)) {
        out.refuse(QStringLiteral("Only saddles and horseshoes can be repaired."));
        return;
    }
    if (item->cond >= 100) {
        out.refuse(QStringLiteral("That item is as good as new."));
        return;
    }
    // The price is worked out afresh on both requests. If the item wears further between them, the
    // confirmed quote no longer matches and confirmQuote sends the new price.
    const qint64 price = repairPrice(item->level, item->cond);
    if (!confirmQuote(req, out, RepairOne, item->id, price))
        return;
    if (!spendCash(ctx.db, req.playerId, price)) {
        out.refuse(QStringLiteral("You need %1 for that repair.").arg(dollars(price)));
        return;
    }
    ctx.db.exec("UPDATE items SET cond=100 WHERE id=?", item->id);
    out.success();
}

void repairItems(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    qint64 price = 0;
    int count = 0;
    {
        // Only fully broken gear is included; a saddle at condition 5 is left for repairItem. Two
        // broken items of levels 1 and 4 add up to 4000 + 32000 = 36000.
        Query q = ctx.db.query("SELECT level, cond FROM items WHERE owner_id=? AND slot IN (1,2) AND cond<=0", req.playerId);
        while (q.next()) {
            price += repairPrice(q.i32(0), q.i32(1));
            ++count;
        }
    }
    if (count == 0) {
        out.refuse(QStringLiteral("You have no broken items."));
        return;
    }
    // The quote covers the whole set, so there is no item to refer to and ref is 0. Another item
    // breaking meanwhile changes the sum, which makes the quote stale.
    if (!confirmQuote(req, out, RepairAll, 0, price))
        return;
    if (!spendCash(ctx.db, req.playerId, price)) {
        out.refuse(QStringLiteral("You need %1 to repair them all.").arg(dollars(price)));
        return;
    }
    // The condition must stay the same as in the query that added up the price, or the items
    // repaired would not be the items paid for.
    ctx.db.exec("UPDATE items SET cond=100 WHERE owner_id=? AND slot IN (1,2) AND cond<=0", req.playerId);
    out.success();
}

void destroyItem(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const auto item = ownItem(req, out, "i");
    if (!item)
        return;
    if (item->horse != 0) {
        out.refuse(QStringLiteral("A horse is wearing that item. Take it off first."));
        return;
    }
    // The whole row goes, so destroying a stack removes all of its units at once. The haystack
    // flag used below was read by ownItem before the mark is deleted.
    ctx.db.exec("DELETE FROM items WHERE id=?", item->id);
    ctx.db.exec("DELETE FROM haystack_items WHERE item_id=?", item->id);
    // A haystack item always turns into its hay, so none is lost to a missing confirmation.
    if (item->haystack && isEquipment(item->kind)) {
        social::addGoldenHay(ctx.db, req.playerId, hayValue(item->level));
        out.set("hay", social::goldenHay(ctx.db, req.playerId));
    }
    out.success();
}

} // namespace

// Looks the row up by id alone and does not check the owner, so the caller must know that the
// player may see it. An unknown id writes nothing.
void writeItem(ServerContext &ctx, qm::Json &out, const std::string &prefix, qint64 rowId)
{
    const std::string sql = std::string("SELECT ") + kItemColumns + " FROM items WHERE id=?";
    Query q = ctx.db.query(sql.c_str(), rowId);
    if (q.next())
        writeRow(out, prefix, q);
}

void giveQuote(Db &db, qint64 playerId, int kind, qint64 ref, int sub, qint64 price, int currency, qint64 now)
{
    // Clears run-out quotes of all players, which keeps the table small without a separate job.
    db.exec("DELETE FROM item_quotes WHERE expires<?", now);
    // The key is player, kind, ref and sub, so asking again replaces the earlier quote for the
    // same thing and starts its time anew.
    db.exec("INSERT OR REPLACE INTO item_quotes(player_id, kind, ref, sub, price, currency, expires) VALUES(?,?,?,?,?,?,?)",
            playerId, kind, ref, sub, price, currency, now + kQuoteSeconds);
}

QuoteCheck takeQuote(Db &db, qint64 playerId, int kind, qint64 ref, int sub, std::optional<qint64> echoed, qint64 price,
                     int currency, qint64 now)
{
    Query q = db.query("SELECT price, currency FROM item_quotes WHERE player_id=? AND kind=? AND ref=? AND sub=? AND expires>=?",
                       playerId, kind, ref, sub, now);
    if (!q.next())
        return QuoteCheck::Missing;
    const qint64 quoted = q.i64(0);
    const int quotedCurrency = q.i32(1);
    // Both values are copied out first because this drops the row they came from, ending the read
    // before the table is written.
    q = Query();
    // A wrong or unreadable echo leaves the quote in the table, so the right price can still be
    // sent until it expires.
    if (!echoed || *echoed != quoted)
        return QuoteCheck::Changed;
    // The quote is deleted before the prices are compared, so a stale one is used up as well. If
    // 4000 was quoted and echoed but the price is now 4800, the result is Stale and the caller
    // must store a new quote.
    db.exec("DELETE FROM item_quotes WHERE player_id=? AND kind=? AND ref=? AND sub=?", playerId, kind, ref, sub);
    return quoted == price && quotedCurrency == currency ? QuoteCheck::Ok : QuoteCheck::Stale;
}

void registerItemScripts(Router &router, ServerContext &)
{
    router.add(proto::GetAllUserItems, allUserItems);
    router.add(proto::GetUserItems, userItems);
    router.add(proto::EquipItem, equipItem);
    router.add(proto::UnequipItem, unequipItem);
    router.add(proto::EquipTreat, equipTreat);
    router.add(proto::RepairItem, repairItem);
    router.add(proto::RepairItems, repairItems);
    router.add(proto::DestroyItem, destroyItem);
}

} // namespace qms::items
