// Horse care and trade: feeding, training, brushing, gelding, setting free, selling to players
// and to the game, buying, stud, the winter race, and the horse, progeny and pedigree answers.
// Every script checks that the horse is the caller's where it has to be; money moves inside the
// script's one transaction, so a refusal leaves every balance as it was.
#include "stable/StableScripts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <QDateTime>

#include "Db.h"
#include "Rng.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "items/ItemsModule.h"
#include "race/RaceStore.h"
#include "social/Achievements.h"
#include "social/SocialCommon.h"
#include "protocol/StableScripts.h"

namespace qms::stable {

namespace {

// The kind is part of a quote's key, so a horse can have a market quote and a sell-now quote side
// by side, and neither can be redeemed as the other.
enum QuoteKind { MarketQuote = 1, SellNowQuote = 2 };

// A copy of the row as it was when loaded. Updates go straight to the table and do not refresh it,
// so later code in a script still sees the old values.
struct Horse
{
    qint64 id = 0, owner = 0;
    QString name;
    // stud is 0 at home, 1 at public stud, 2 at private stud and 3 on the market. alive is 1 in a
    // stable, 2 once set free and 5 once sold to the game. gender 3 is a stallion and 2 a gelded
    // one; colored 0 means not named yet.
    int age = 0, gender = 0, breeding = 0, strength = 0, endurance = 0, wins = 0, stud = 0, alive = 0, colored = 0;
    int treatLeft = 0, happy = 0;
    // The times are in seconds and mark when something is allowed again or ends; 0 lies in the
    // past and blocks nothing. entered is a race id. cost is a stud fee or a market price,
    // depending on stud.
    qint64 feedAt = 0, trainAt = 0, brushAt = 0, saleAt = 0, studFarmUntil = 0, entered = 0, cost = 0;
};

// Fields are read by position, so the column list and the indexes below have to change together.
// Returns false and leaves h untouched when there is no such horse.
bool loadHorse(Db &db, qint64 id, Horse &h)
{
    Query q = db.query("SELECT id, owner_id, name, age, gender, breeding, strength, endurance, wins, stud, alive, colored, "
                       "treat_left, happy, feed_at, train_at, brush_at, sale_at, studfarm_until, entered_race, cost "
                       "FROM horses WHERE id=?",
                       id);
    if (!q.next())
        return false;
    h.id = q.i64(0);
    h.owner = q.i64(1);
    h.name = q.str(2);
    h.age = q.i32(3);
    h.gender = q.i32(4);
    h.breeding = q.i32(5);
    h.strength = q.i32(6);
    h.endurance = q.i32(7);
    h.wins = q.i32(8);
    h.stud = q.i32(9);
    h.alive = q.i32(10);
    h.colored = q.i32(11);
    h.treatLeft = q.i32(12);
    h.happy = q.i32(13);
    h.feedAt = q.i64(14);
    h.trainAt = q.i64(15);
    h.brushAt = q.i64(16);
    h.saleAt = q.i64(17);
    h.studFarmUntil = q.i64(18);
    h.entered = q.i64(19);
    h.cost = q.i64(20);
    return true;
}

// The horse named by "h"; refuses and returns false when there is none.
bool anyHorse(Request &req, Reply &out, Horse &h)
{
    const auto id = req.id(QStringLiteral("h"));
    if (!id || !loadHorse(req.ctx.db, *id, h)) {
        out.refuse(QStringLiteral("That horse could not be found."));
        return false;
    }
    return true;
}

// The caller's own living horse named by "h".
bool ownHorse(Request &req, Reply &out, Horse &h)
{
    if (!anyHorse(req, out, h))
        return false;
    // A horse that was set free keeps its owner_id, so the owner alone is not enough; alive has to
    // be 1 as well.
    if (h.owner != req.playerId || h.alive != 1) {
        out.refuse(QStringLiteral("That horse is not in your stables."));
        return false;
    }
    return true;
}

// entered_race may still name a race that is over, so the race's status decides: from 4 on it no
// longer holds the horse. The id test saves a query for horses in no race.
bool inOpenRace(ServerContext &ctx, const Horse &h)
{
    return h.entered > 0 && ctx.db.value(0, "SELECT 1 FROM races WHERE id=? AND status<4", h.entered) > 0;
}

// The comparison is strict, so the stay is over in the very second studFarmUntil names.
bool atStudFarm(ServerContext &ctx, const Horse &h)
{
    return h.studFarmUntil > ctx.clock.now();
}

// Busy horses cannot be sold, put to stud or set free.
QString busyReason(ServerContext &ctx, const Horse &h)
{
    // The first reason that applies is the one reported, so the order of these tests decides what
    // the player reads.
    if (inOpenRace(ctx, h))
        return QStringLiteral("%1 is entered in a race. Scratch it first.").arg(h.name);
    if (atStudFarm(ctx, h))
        return QStringLiteral("%1 is at the stud farm.").arg(h.name);
    if (h.stud == 1 || h.stud == 2)
        return QStringLiteral("%1 is out at stud. Bring it back first.").arg(h.name);
    if (h.stud == 3)
        return QStringLiteral("%1 is for sale on the market.").arg(h.name);
    // An empty text means the horse is free; callers test for it with isEmpty().
    return {};
}

struct PlayerRow
{
    qint64 cash = 0, cash2 = 0;
    bool vip = false;
    int stableSize = 0;
    QString name;
};

// An unknown player gives the defaults: no cash, no VIP and a stable size of 0, so the VIP and
// room checks built on them refuse.
PlayerRow loadPlayer(Db &db, qint64 id)
{
    PlayerRow p;
    Query q = db.query("SELECT cash, cash2, vip, stable_size, username FROM players WHERE id=?", id);
    if (q.next()) {
        p.cash = q.i64(0);
        p.cash2 = q.i64(1);
        p.vip = q.i64(2) != 0;
        p.stableSize = q.i32(3);
        p.name = q.str(4);
    }
    return p;
}

// Without a row, an UPDATE on stable_players would match nothing and report no error. Existing
// times are left alone.
void ensureStablePlayer(Db &db, qint64 pid)
{
    db.exec("INSERT OR IGNORE INTO stable_players(player_id) VALUES(?)", pid);
}

// Gives 0 for a player without a row. A past time stays stored, so callers compare the result with
// the clock.
qint64 licenseUntil(Db &db, qint64 pid)
{
    return db.value(0, "SELECT license_until FROM stable_players WHERE player_id=?", pid);
}

// The balance test and the payment are one statement, so cash cannot drop below 0: with 4999 in
// hand, spending 5000 matches no row and returns false. An amount of 0 or less succeeds without
// touching the balance. True means the money is gone, so call it after the other checks.
bool spend(Db &db, qint64 pid, qint64 amount)
{
    return amount <= 0 || db.exec("UPDATE players SET cash=cash-? WHERE id=? AND cash>=?", amount, pid, amount) == 1;
}

// Items lose the horse but keep their owner, so the gear stays with the player when the horse
// goes.
void unequip(Db &db, qint64 horseId)
{
    db.exec("UPDATE items SET horse_id=0 WHERE horse_id=?", horseId);
}

// Player, horse and kind form the key, so asking again replaces the older price and starts a new
// term.
void giveQuote(Db &db, qint64 pid, qint64 horse, int kind, qint64 price, qint64 now)
{
    db.exec("INSERT OR REPLACE INTO sale_quotes(player_id, horse_id, kind, price, expires) VALUES(?,?,?,?,?)", pid, horse,
            kind, price, now + kQuoteSeconds);
}

// The confirmed price must be the one quoted to this player for this horse, still valid.
bool takeQuote(Db &db, qint64 pid, qint64 horse, int kind, qint64 price, qint64 now)
{
    // -1 stands for no valid quote. A quote still counts in the second it expires, and
    // tickStableModule, which deletes only earlier ones, keeps to the same edge.
    const qint64 quoted = db.value(-1, "SELECT price FROM sale_quotes WHERE player_id=? AND horse_id=? AND kind=? AND expires>=?",
                                   pid, horse, kind, now);
    // A wrong price leaves the quote in place, so the player can still confirm the right one.
    if (quoted < 0 || quoted != price)
        return false;
    // A quote works once; a second confirmation finds no row and is refused.
    db.exec("DELETE FROM sale_quotes WHERE player_id=? AND horse_id=? AND kind=?", pid, horse, kind);
    return true;
}

// The two-step sale: without "confirm=1" the player is quoted `offer`; with it, the echoed "p" must
// be that quote. Returns the confirmed price, or nothing when the answer is already written.
std::optional<qint64> saleExchange(Request &req, Reply &out, const Horse &h, int kind, qint64 offer, qint64 now)
{
    // The offer is used only in this asking step. On confirmation the stored quote counts, so a
    // horse that gained strength in between still sells at the price the player saw, not at the
    // newly computed one.
    if (req.param(QStringLiteral("confirm")) != QLatin1String("1")) {
        giveQuote(req.ctx.db, req.playerId, h.id, kind, offer, now);
        out.set("price", offer);
        return std::nullopt;
    }
    const auto price = req.integer(QStringLiteral("p"), 1);
    if (!price || !takeQuote(req.ctx.db, req.playerId, h.id, kind, *price, now)) {
        out.refuse(QStringLiteral("That price has run out. Please ask again."));
        return std::nullopt;
    }
    return *price;
}

// ---- care ----------------------------------------------------------------------------------

void feed(Request &req, Reply &out, bool plus)
{
    ServerContext &ctx = req.ctx;
    Horse h;
    if (!anyHorse(req, out, h))
        return;
    // Tests the same two things as ownHorse, but refuses with a text about feeding.
    if (h.owner != req.playerId || h.alive != 1) {
        out.refuse(QStringLiteral("You can only feed horses in your own stables."));
        return;
    }
    const qint64 now = ctx.clock.now();
    if (atStudFarm(ctx, h)) {
        out.refuse(QStringLiteral("%1 is at the stud farm.").arg(h.name));
        return;
    }
    // feed_at is the first second in which the horse may be fed again.
    if (h.feedAt > now) {
        out.refuse(QStringLiteral("%1 is not hungry yet.").arg(h.name));
        return;
    }
    // The payment is the last check, so Feed+ for a horse that is not hungry costs nothing.
    if (plus && !spend(ctx.db, req.playerId, kFeedPlusCost)) {
        out.refuse(QStringLiteral("You need $5,000 for Feed+."));
        return;
    }
    const qint64 wait = plus ? kFeedPlusWait : kFeedWait;
    // Both meters stop at their tops: a happiness of 97 gains only 3 of the 10 points from Feed+.
    // Health rises by 1 with either feed.
    ctx.db.exec("UPDATE horses SET feed_at=?, happy=MIN(100, happy+?), health=MIN(3, health+1) WHERE id=?", now + wait,
                plus ? 10 : 5, h.id);
    out.success();
}

void feedHorse(Request &req, Reply &out) { feed(req, out, false); }
void feedHorsePlus(Request &req, Reply &out) { feed(req, out, true); }

// Type 1 trains strength, type 2 endurance. A horse that is resting or at the stud farm gets a
// notice instead of a refusal and keeps its ratings and its treat.
void trainHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Horse h;
    if (!ownHorse(req, out, h))
        return;
    const auto type = req.integer(QStringLiteral("t"), 1, 2);
    if (!type) {
        out.refuse(QStringLiteral("Please choose a trainer."));
        return;
    }
    const qint64 now = ctx.clock.now();
    // The current ratings go with every answer, also with a refusal's.
    out.set("strength", h.strength);
    out.set("endurance", h.endurance);
    if (atStudFarm(ctx, h)) {
        out.notice(QStringLiteral("%1 is at the stud farm.").arg(h.name));
        return;
    }
    if (h.trainAt > now) {
        out.notice(QStringLiteral("%1 is still resting from its last training.").arg(h.name));
        return;
    }
    // A treat makes the session count double.
    const bool treat = h.treatLeft > 0;
    // Without an item bonus the gain is 1, or 2 with a chance of 35 percent; a treat turns that
    // into 2 or 4. The factor applies to the whole sum, so it doubles the item bonus too.
    const int gain = (1 + (ctx.rng.chance(0.35) ? 1 : 0) + items::trainingBonus(ctx, h.id, h.age)) * (treat ? 2 : 1);
    // A rating stops at kMaxRating, and what lies above it is lost. The waiting time starts and
    // the treat is used up all the same.
    int strength = h.strength, endurance = h.endurance;
    if (*type == 1)
        strength = std::min(kMaxRating, strength + gain);
    else
        endurance = std::min(kMaxRating, endurance + gain);
    // The treat is gone with its last use.
    ctx.db.exec("UPDATE horses SET strength=?, endurance=?, train_at=?, treat_left=MAX(0, treat_left-?), "
                "treat=CASE WHEN treat_left-?<=0 THEN 0 ELSE treat END WHERE id=?",
                strength, endurance, now + kTrainWait, treat ? 1 : 0, treat ? 1 : 0, h.id);
    // Sent again, because the values set further up are those from before the session.
    out.set("strength", strength);
    out.set("endurance", endurance);
    achievements::record(ctx, req.playerId, achievements::Kind::Trainings);
    out.success();
}

// A friend's horse brushed in the mini-game ("pro=1"): the owner's horse is brushed, the friend
// paid in cash and Dizaza Zov (more for a better pedigree), once per horse per brushing wait.
void brushFriendsHorse(Request &req, Reply &out, const Horse &h)
{
    ServerContext &ctx = req.ctx;
    // The horse has to be at home and free. stud != 0 also rules out horses on the market, and the
    // checks come before the friendship test, so this reason is given first.
    if (h.alive != 1 || h.colored != 1 || h.stud != 0 || atStudFarm(ctx, h) || inOpenRace(ctx, h)) {
        out.refuse(QStringLiteral("%1 cannot be brushed right now.").arg(h.name));
        return;
    }
    // The friendship is read from the caller's side: the caller's row has to name the owner.
    if (!social::areFriends(ctx.db, req.playerId, h.owner)) {
        out.refuse(QStringLiteral("You can only brush the horses of your friends."));
        return;
    }
    const qint64 now = ctx.clock.now();
    // brush_at is shared with the owner's own brushing, so whoever brushes first makes the other
    // wait.
    if (h.brushAt > now) {
        out.refuse(QStringLiteral("%1 was brushed not long ago.").arg(h.name));
        return;
    }
    const int happy = std::min(100, h.happy + 10);
    // At breeding 27 this pays 250 + 50 * 27 = 1600 cash, and the next line gives 5 + 27 / 4 = 11
    // hay, as the integer division drops the rest.
    const qint64 cash = 250 + 50 * qint64(h.breeding);
    const qint64 hay = 5 + h.breeding / 4;
    ctx.db.exec("UPDATE horses SET brush_at=?, happy=? WHERE id=?", now + kBrushWait, happy, h.id);
    // The cap lies well inside the signed 64-bit range, so repeated payments cannot overflow the
    // balance.
    ctx.db.exec("UPDATE players SET cash=MIN(cash+?, 4000000000000000000) WHERE id=?", cash, req.playerId);
    social::addGoldenHay(ctx.db, req.playerId, hay);
    // The credit goes to the friend who brushed, not to the horse's owner.
    achievements::record(ctx, req.playerId, achievements::Kind::Brushings);
    out.set("happy", happy);
    out.set("brushcash", cash);
    out.set("brushhay", hay);
    out.success();
}

void brushHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Horse h;
    // With pro=1 any horse may be named, and its owner decides the path: another player's horse
    // goes to brushFriendsHorse, while the caller's own falls through to the brushing below, which
    // pays nothing. Without pro=1 only the caller's own horses pass.
    if (req.param(QStringLiteral("pro")) == QLatin1String("1")) {
        if (!anyHorse(req, out, h))
            return;
        if (h.owner != req.playerId)
            return brushFriendsHorse(req, out, h);
    }
    if (!ownHorse(req, out, h))
        return;
    const qint64 now = ctx.clock.now();
    if (h.brushAt > now) {
        out.refuse(QStringLiteral("%1 was brushed not long ago.").arg(h.name));
        return;
    }
    // Computed here and not in SQL because the answer needs the new value. A happiness of 95
    // becomes 100, not 105.
    const int happy = std::min(100, h.happy + 10);
    ctx.db.exec("UPDATE horses SET brush_at=?, happy=? WHERE id=?", now + kBrushWait, happy, h.id);
    achievements::record(ctx, req.playerId, achievements::Kind::Brushings);
    out.set("happy", happy);
    out.success();
}

void geldHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Horse h;
    if (!ownHorse(req, out, h))
        return;
    if (h.gender != 3) {
        out.refuse(QStringLiteral("Only stallions can be gelded."));
        return;
    }
    // Keeps a stallion from being gelded while others can still book it at stud or buy it.
    if (const QString why = busyReason(ctx, h); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    // Gelding is final: no script here turns 2 back into 3, and studHorse refuses the horse from
    // then on. In return both ratings rise by 3, up to kMaxRating.
    ctx.db.exec("UPDATE horses SET gender=2, strength=MIN(?, strength+3), endurance=MIN(?, endurance+3) WHERE id=?", kMaxRating,
                kMaxRating, h.id);
    out.success();
}

void setFreeHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Horse h;
    if (!ownHorse(req, out, h))
        return;
    if (const QString why = busyReason(ctx, h); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    // The gear goes back to the player, who could not reach it through this horse any more.
    unequip(ctx.db, h.id);
    // The row is kept with alive 2, not deleted, because pedigree answers still look up the horse
    // as a sire or dam. Clearing stud, cost and entered_race leaves no offer or race entry behind.
    ctx.db.exec("UPDATE horses SET alive=2, stud=0, cost=0, entered_race=0 WHERE id=?", h.id);
    out.success();
    out.notice(QStringLiteral("%1 gallops off into the hills.").arg(h.name));
}

// ---- selling and buying -------------------------------------------------------------------

QString saleRefusal(ServerContext &ctx, const Horse &h)
{
    // Used by both ways of selling. Ages 1 and 10 are both allowed. The tests on loaded fields
    // come before busyReason, which may have to query the race.
    if (h.colored == 0)
        return QStringLiteral("Name your horse before selling it.");
    if (h.age < 1 || h.age > 10)
        return QStringLiteral("Only horses from 1 to 10 years old can be sold.");
    return busyReason(ctx, h);
}

void sellHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    Horse h;
    if (!ownHorse(req, out, h))
        return;
    const qint64 now = ctx.clock.now();
    // A missing or lapsed licence is answered with fail=1 and no text, before the other tests. A
    // licence that ends in this very second has lapsed.
    if (licenseUntil(db, req.playerId) <= now) {
        out.set("fail", "1");
        return;
    }
    if (!loadPlayer(db, req.playerId).vip) {
        out.refuse(QStringLiteral("Only VIP members can sell horses on the market."));
        return;
    }
    if (const QString why = saleRefusal(ctx, h); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    // An empty result means saleExchange has already written a quote or a refusal, so the script
    // just ends.
    const auto price =
        saleExchange(req, out, h, MarketQuote, marketPrice(h.breeding, h.strength, h.endurance, h.wins), now);
    if (!price)
        return;
    // The horse stays with the seller. stud 3 lists it and cost holds the price, until
    // buyPlayerHorse moves it or studReturn takes it off the market.
    db.exec("UPDATE horses SET stud=3, cost=? WHERE id=?", *price, h.id);
    out.success();
    out.notice(QStringLiteral("%1 is now on the market.").arg(h.name));
}

void buySellerLicense(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    ensureStablePlayer(ctx.db, req.playerId);
    const qint64 now = ctx.clock.now();
    // A renewal adds to the time left: with 5 days to go, the new end is 5 days plus kLicenseDays
    // from now. A lapsed or absent licence counts from now, so time already past is not charged
    // against it.
    const qint64 until = std::max(now, licenseUntil(ctx.db, req.playerId)) + kLicenseDays * 86400;
    ctx.db.exec("UPDATE stable_players SET license_until=? WHERE player_id=?", until, req.playerId);
    out.success();
}

void sellHorseNow(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    Horse h;
    if (!ownHorse(req, out, h))
        return;
    const qint64 now = ctx.clock.now();
    // saleRefusal would turn such a horse away too, but with a more general text. After this test
    // its age rule only catches horses older than 10.
    if (h.age < 1) {
        out.refuse(QStringLiteral("Your horse needs to be at least 1 day old before you can sell now."));
        return;
    }
    // The opposite of sellHorse: a valid licence opens the market and closes this way of selling.
    if (licenseUntil(db, req.playerId) > now) {
        out.refuse(QStringLiteral("You cannot use the 'Sell Now' feature whilst you have a sellers license."));
        return;
    }
    if (h.saleAt > now) {
        out.refuse(QStringLiteral("%1 cannot be sold to Quellmare again yet.").arg(h.name));
        return;
    }
    if (const QString why = saleRefusal(ctx, h); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    const auto price =
        saleExchange(req, out, h, SellNowQuote, sellNowPrice(h.breeding, h.strength, h.endurance, h.wins), now);
    if (!price)
        return;
    unequip(db, h.id);
    // The game takes the horse over with owner 0 and alive 5. sale_at stays with the horse, not
    // the player, so it blocks another quick sale until kSellNowWait has passed, whoever owns the
    // horse by then.
    db.exec("UPDATE horses SET owner_id=0, alive=5, stud=0, cost=0, sale_at=? WHERE id=?", now + kSellNowWait, h.id);
    db.exec("UPDATE players SET cash=cash+? WHERE id=?", *price, req.playerId);
    out.success();
}

void buyPlayerHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    Horse h;
    if (!anyHorse(req, out, h))
        return;
    // The payment below needs a player to go to, so horses with an owner of 0 or less are turned
    // away along with those not listed.
    if (h.stud != 3 || h.alive != 1 || h.owner <= 0) {
        out.refuse(QStringLiteral("%1 is not for sale.").arg(h.name));
        return;
    }
    if (h.owner == req.playerId) {
        out.refuse(QStringLiteral("%1 is already yours.").arg(h.name));
        return;
    }
    const qint64 now = ctx.clock.now();
    ensureStablePlayer(db, req.playerId);
    // last_buy is 0 in a new row, which lies far enough back for the first purchase to pass.
    if (db.value(0, "SELECT last_buy FROM stable_players WHERE player_id=?", req.playerId) + kPlayerBuyWait > now) {
        out.refuse(QStringLiteral("You can only buy 1 player horse per 24 hours."));
        return;
    }
    const PlayerRow buyer = loadPlayer(db, req.playerId);
    // Horses with alive 1 or 3 take up a place, while those set free do not, although they keep
    // their owner_id. With a size of 10, a player with 9 horses may buy and one with 10 may not.
    if (db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive IN (1,3)", req.playerId) >= buyer.stableSize) {
        out.refuse(QStringLiteral("Your stables are full. Expand them or make room first."));
        return;
    }
    // Last of the checks, because it takes the money. The price is the one stored with the horse,
    // not one sent in the request.
    if (!spend(db, req.playerId, h.cost)) {
        out.refuse(QStringLiteral("You do not have enough cash to buy %1.").arg(h.name));
        return;
    }
    // The seller keeps the gear; otherwise the seller's items would remain on a horse that now
    // belongs to someone else.
    unequip(db, h.id);
    db.exec("UPDATE players SET cash=cash+? WHERE id=?", h.cost, h.owner);
    // Clearing stud and cost takes the horse off the market, so it cannot be bought a second time.
    db.exec("UPDATE horses SET owner_id=?, stud=0, cost=0, purchased=? WHERE id=?", req.playerId, now, h.id);
    db.exec("UPDATE stable_players SET last_buy=? WHERE player_id=?", now, req.playerId);
    out.success();
}

// ---- stud ----------------------------------------------------------------------------------

void studHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    Horse h;
    if (!ownHorse(req, out, h))
        return;
    if (h.gender != 3) {
        out.refuse(QStringLiteral("Only stallions can be put out to stud."));
        return;
    }
    if (h.age < 2) {
        out.refuse(QStringLiteral("%1 is too young for stud.").arg(h.name));
        return;
    }
    // Also covers a horse already at stud or on the market, whose fee or price in cost would
    // otherwise be overwritten.
    if (const QString why = busyReason(ctx, h); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    const bool priv = req.param(QStringLiteral("p")) == QLatin1String("1");
    if (priv && !loadPlayer(db, req.playerId).vip) {
        out.refuse(QStringLiteral("Only VIP members can stud privately."));
        return;
    }
    qint64 fee = 0;
    if (h.breeding > 30) {
        // The top ratings have a fixed fee; whatever the request carries is not the price.
        fee = fixedStudFee(h.breeding);
    } else {
        // This wide bound only sorts out unusable numbers. The narrower limits for the horse's own
        // breeding are tested on the next line and named in the refusal.
        const auto cost = req.integer(QStringLiteral("cost"), 0, qm::proto::rules::kStudMax[31]);
        if (!cost || *cost < studMin(h.breeding) || *cost > studMax(h.breeding)) {
            out.refuse(QStringLiteral("Please choose a stud price between %1 and %2.")
                           .arg(studMin(h.breeding))
                           .arg(studMax(h.breeding)));
            return;
        }
        fee = *cost;
    }
    // 2 is private and 1 public stud. cost is the column that also holds a market price, and stud
    // tells which of the two it is.
    db.exec("UPDATE horses SET stud=?, cost=? WHERE id=?", priv ? 2 : 1, fee, h.id);
    out.success();
}

void studReturn(Request &req, Reply &out)
{
    Horse h;
    if (!ownHorse(req, out, h))
        return;
    // Anything but 0 counts as away, so this also withdraws a horse from the market, where stud is
    // 3. cost is cleared with it, so no old price remains.
    if (h.stud == 0) {
        out.refuse(QStringLiteral("%1 is already home.").arg(h.name));
        return;
    }
    req.ctx.db.exec("UPDATE horses SET stud=0, cost=0 WHERE id=?", h.id);
    out.success();
}

// ---- the winter race -----------------------------------------------------------------------

void winterRace(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    Horse h;
    if (!ownHorse(req, out, h))
        return;
    const qint64 now = ctx.clock.now();
    // The date is taken in the server's local time zone, so December begins and ends at the
    // server's midnight.
    if (QDateTime::fromSecsSinceEpoch(now).date().month() != 12) {
        out.refuse(QStringLiteral("The winter races are run in December."));
        return;
    }
    ensureStablePlayer(db, req.playerId);
    // The wait belongs to the player, not to the horse, so another horse does not get around it.
    const qint64 next = db.value(0, "SELECT next_event FROM stable_players WHERE player_id=?", req.playerId);
    if (next > now) {
        out.refuse(QStringLiteral("Your next winter race is not ready yet."));
        return;
    }
    if (h.colored == 0) {
        out.refuse(QStringLiteral("You need to name your horse before it can race."));
        return;
    }
    if (const QString why = busyReason(ctx, h); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    const qint64 country = db.value(0, "SELECT country_id FROM players WHERE id=?", req.playerId);
    const qint64 id = race::runInstantRace(ctx, h.id, country);
    // An id of 0 means no race was run, and then nothing is written for it. On either failure the
    // script ends before next_event is set, so the player can try again at once.
    if (id == 0 || !race::writeRace(ctx, out.json, "", id, true, 3)) {
        out.refuse(QStringLiteral("No race could be arranged right now. Please try again."));
        return;
    }
    db.exec("UPDATE stable_players SET next_event=? WHERE player_id=?", now + kEventWait, req.playerId);
}

// ---- horse answers -------------------------------------------------------------------------

void getHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Horse h;
    // The horse need not be the caller's; the caller's id goes along to the world code that writes
    // the fields.
    if (!anyHorse(req, out, h))
        return;
    world::writeHorseById(ctx, out.json, "h", h.id, req.playerId);
    out.set("huserid", h.owner);
    // The buy button waits for the caller's one-a-day rule.
    const qint64 last = ctx.db.value(0, "SELECT last_buy FROM stable_players WHERE player_id=?", req.playerId);
    // Seconds left, not a point in time. With a wait of 86400, a purchase one hour ago gives
    // 82800; an old or missing purchase would come out negative and gives 0.
    out.set("hpurchaset", std::max<qint64>(0, last + kPlayerBuyWait - ctx.clock.now()));
}

void getProgeny(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Horse h;
    if (!anyHorse(req, out, h))
        return;
    // ?1 appears twice but is bound once, so the horse is found as sire or as dam. The LEFT JOIN
    // keeps foals without an owner row, such as those sold to the game. The 50 with the highest
    // ids are sent.
    const std::string sql = std::string("SELECT ") + world::kHorseColumns
                            + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id"
                              " WHERE (h.sire=?1 OR h.dam=?1) ORDER BY h.id DESC LIMIT 50";
    Query q = ctx.db.query(sql.c_str(), h.id);
    int n = 0;
    const qint64 now = ctx.clock.now();
    while (q.next())
        world::writeHorse(out.json, "h" + std::to_string(n++), q, req.playerId, now);
}

void getPedigree(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Horse h;
    if (!anyHorse(req, out, h))
        return;
    // Generation by generation: the parents of every horse of the last one, sire before dam.
    std::vector<qint64> line = {h.id};
    // Level 0 holds the parents, and the number of places doubles with each level: 2, 4, 8, then
    // 16.
    for (int L = 0; L <= 3 && !line.empty(); ++L) {
        std::vector<qint64> parents;
        for (qint64 id : line) {
            Query p = ctx.db.query("SELECT sire, dam FROM horses WHERE id=?", id);
            const bool found = p.next();
            // An unknown horse still adds two zeros. The horse at place i has its sire at 2i and
            // its dam at 2i + 1 in the next level, and leaving out a gap would shift the places
            // after it.
            parents.push_back(found ? p.i64(0) : 0);
            parents.push_back(found ? p.i64(1) : 0);
        }
        for (size_t N = 0; N < parents.size() && N <= 8; ++N) {
            // An empty place writes nothing but keeps its number, so l1h1 can be missing while
            // l1h2 is there.
            if (parents[N] <= 0)
                continue;
            const std::string pre = "l" + std::to_string(L) + "h" + std::to_string(N);
            if (world::writeHorseById(ctx, out.json, pre, parents[N], req.playerId))
                out.set(pre + "hid", parents[N]);
        }
        // The zeros move on as well, so the ancestors of an unknown horse stay empty in their own
        // places.
        line = std::move(parents);
    }
}

} // namespace

// Up to breeding 30 the base grows by 1500 a point; from 31 on it starts at 150000 and grows by a
// factor of 1.8. Breeding 10, strength 20, endurance 30 and 2 wins give 17000 + 6000 + 800 =
// 23800. Breeding 30 has a base of 47000, so the step to 31 is a large one.
qint64 marketPrice(int breeding, int strength, int endurance, int wins)
{
    const double base = breeding > 30 ? 3000.0 * std::pow(1.8, breeding - 31) * 50 : 2000.0 + breeding * 1500.0;
    return qint64(base + (strength + endurance) * 120.0 + wins * 400.0);
}

// 60 percent of the market price, rounded down. Multiplying first keeps the integer arithmetic
// exact: 23800 gives 14280, while 6 / 10 on its own would be 0.
qint64 sellNowPrice(int breeding, int strength, int endurance, int wins)
{
    return marketPrice(breeding, strength, endurance, wins) * 6 / 10;
}

// The limits come from the protocol's rules, so a change there moves both the check and the text
// in studHorse.
qint64 studMin(int breeding)
{
    return qm::proto::rules::studMin(breeding);
}

qint64 studMax(int breeding)
{
    return qm::proto::rules::studMax(breeding);
}

// Meant for breeding above 30, where studHorse calls it: 31 gives 3000 * 0.09 = 270 and 32 gives
// 5400 * 0.09 = 486. The fraction is cut off after float arithmetic, so changing the types or the
// order of the factors can shift a fee by one.
qint64 fixedStudFee(int breeding)
{
    const float base = float(std::pow(double(1.8f), double(breeding) - 31.0)) * 3000.0f;
    return qint64(base * 0.09f);
}

void registerStableScripts(Router &router, ServerContext &)
{
    router.add(qm::proto::stable::GetHorse, getHorse);
    router.add(qm::proto::stable::GetHorseProgeny, getProgeny);
    router.add(qm::proto::stable::GetHorsePedigreeTree, getPedigree);
    router.add(qm::proto::stable::FeedHorse, feedHorse);
    router.add(qm::proto::stable::FeedHorsePlus, feedHorsePlus);
    router.add(qm::proto::stable::TrainHorse, trainHorse);
    router.add(qm::proto::stable::BrushHorse, brushHorse);
    router.add(qm::proto::stable::GeldHorse, geldHorse);
    router.add(qm::proto::stable::SetFreeHorse, setFreeHorse);
    router.add(qm::proto::stable::SellHorse, sellHorse);
    router.add(qm::proto::stable::SellHorseNow, sellHorseNow);
    router.add(qm::proto::stable::BuySellerLicense, buySellerLicense);
    router.add(qm::proto::stable::BuyMarketPlayerHorse, buyPlayerHorse);
    router.add(qm::proto::stable::StudHorse, studHorse);
    router.add(qm::proto::stable::StudReturn, studReturn);
    router.add(qm::proto::stable::WinterRace, winterRace);
}

} // namespace qms::stable
