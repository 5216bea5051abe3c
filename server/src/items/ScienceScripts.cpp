// The science lab (VIP only) and the frozen-horse search. Boosters and steroids have fixed prices
// the client works out too; the other seven treatments are quoted by the server and confirmed with
// the quote. Horses rated above 30 pay in Zelcoins; cryo and DNA tests may be paid with one token.
#include <algorithm>

#include "Db.h"
#include "Rng.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "items/ItemScripts.h"
#include "items/Science.h"
#include "protocol/ItemRules.h"
#include "protocol/ItemsScripts.h"

namespace qms::items {

namespace {

namespace proto = qm::proto::items;

constexpr int kMaxRating = 100;
// The most boosted races a horse can have in store, however many boosters are bought.
constexpr int kMaxBoostedRaces = 150;

// A copy of the row taken before payment; apply works from these values. In "alive", 1 is a horse
// in the stables, 4 a frozen one and 0 a dead one.
struct Horse
{
    qint64 id = 0;
    QString name;
    int gender = 0, breeding = 0, strength = 0, endurance = 0, roid = 0, boosters = 0, nbirth = 0, dna = 0, alive = 0,
        stud = 0;
    qint64 entered = 0, studFarmUntil = 0;
};

// Unlike the horse lookup for equipment, this one does not filter on "alive", because a frozen
// horse must load to be unfrozen. refusalFor sorts out the states. The columns must stay in the
// order of the struct's fields, which are filled by position.
std::optional<Horse> loadOwnHorse(Request &req)
{
    const auto id = req.id(QStringLiteral("h"));
    if (!id)
        return std::nullopt;
    Query q = req.ctx.db.query("SELECT id, name, gender, breeding, strength, endurance, roid, boosters, nbirth, dna, alive, "
                               "stud, entered_race, studfarm_until FROM horses WHERE id=? AND owner_id=?",
                               *id, req.playerId);
    if (!q.next())
        return std::nullopt;
    return Horse{q.i64(0), q.str(1), q.i32(2), q.i32(3), q.i32(4), q.i32(5), q.i32(6), q.i32(7), q.i32(8), q.i32(9),
                 q.i32(10), q.i32(11), q.i64(12), q.i64(13)};
}

// Why the treatment cannot be given to this horse now, or nothing.
QString refusalFor(ServerContext &ctx, qint64 playerId, int treatment, const Horse &h)
{
    // Handled before the general test because it is the one treatment for a horse with alive=4,
    // which the test below would turn away.
    if (treatment == CryoUnfreeze) {
        if (h.alive != 4)
            return QStringLiteral("%1 is not frozen.").arg(h.name);
        // Frozen horses are not counted here, so thawing one needs a free place: with a stable
        // size of 3 and 3 horses counted, the request is refused.
        const qint64 used = ctx.db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive IN (1,3)", playerId);
        const qint64 size = ctx.db.value(0, "SELECT stable_size FROM players WHERE id=?", playerId);
        if (used >= size)
            return QStringLiteral("You need a spare stable for %1.").arg(h.name);
        return {};
    }
    if (h.alive != 1)
        return QStringLiteral("That horse is not in your stables.");
    switch (treatment) {
    case MarePills:
    case StallionPills:
        if (h.gender != 1)
            return QStringLiteral("Birth pills are for mares.");
        // The two pills share one field, so a mare that has taken either kind cannot take the
        // other on top.
        if (h.nbirth != 0)
            return QStringLiteral("%1 has already taken a birth pill.").arg(h.name);
        break;
    case CryoFreeze:
        // The horse may still carry the number of a race that is over, so the race's status
        // decides; a status of 4 or more does not hold up the freezing.
        if (h.entered > 0 && ctx.db.value(0, "SELECT 1 FROM races WHERE id=? AND status<4", h.entered) > 0)
            return QStringLiteral("%1 is entered in a race.").arg(h.name);
        if (h.stud != 0)
            return QStringLiteral("%1 is out at stud or for sale.").arg(h.name);
        if (h.studFarmUntil > ctx.clock.now())
            return QStringLiteral("%1 is at the stud farm.").arg(h.name);
        break;
    case DnaTest:
        if (h.dna > 0)
            return QStringLiteral("%1 already has a DNA certificate.").arg(h.name);
        break;
    default:
        break;
    }
    return {};
}

// Returns false when the player cannot pay, and then nothing has been taken. Each balance is
// tested in the same statement that lowers it, so it cannot go below zero here.
bool pay(Db &db, qint64 playerId, const Price &price, bool token)
{
    // A token pays for the treatment whole, whatever its price, so this comes before the amount or
    // the currency is looked at.
    if (token)
        return db.exec("UPDATE players SET hbucks=hbucks-1 WHERE id=? AND hbucks>=1", playerId) == 1;
    if (price.amount <= 0)
        return true;
    if (price.zelcoins)
        return db.exec("UPDATE players SET cash2=cash2-? WHERE id=? AND cash2>=?", price.amount, playerId, price.amount) == 1;
    return db.exec("UPDATE players SET cash=cash-? WHERE id=? AND cash>=?", price.amount, playerId, price.amount) == 1;
}

// What each treatment does to the horse.
void apply(Request &req, Reply &out, int treatment, const Horse &h, int amount)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    switch (treatment) {
    case Boosters:
        // The total stops at the cap, so the horse never holds more than kMaxBoostedRaces from a
        // purchase.
        db.exec("UPDATE horses SET boosters=MIN(?, boosters+?) WHERE id=?", kMaxBoostedRaces, kBoosterRaces * amount, h.id);
        break;
    case BalanceSteroids:
    case StrengthSteroids:
    case EnduranceSteroids: {
        // Each kind hands out 20 points in all: 10 and 10 for balance, or 20 to one side and none
        // to the other.
        const int str = treatment == BalanceSteroids ? 10 : treatment == StrengthSteroids ? 20 : 0;
        const int end = treatment == BalanceSteroids ? 10 : treatment == EnduranceSteroids ? 20 : 0;
        // The chance depends on the steroid treatments the horse had before this one. The rule
        // gives a percentage, which is divided by 100 for the random draw.
        if (ctx.rng.chance(qm::proto::items::rules::steroidDeathChance(h.roid) / 100.0)) {
            // Gear is taken off first so that the player keeps it in storage. The horse's row
            // stays with alive=0, and because this returns normally the script still answers with
            // success and the payment stands.
            db.exec("UPDATE items SET horse_id=0 WHERE horse_id=?", h.id);
            db.exec("UPDATE horses SET alive=0, stud=0, cost=0, roid=roid+1 WHERE id=?", h.id);
            out.notice(QStringLiteral("%1 did not survive the treatment.").arg(h.name));
            return;
        }
        // Each rating is capped by itself: strength 85 with 20 added becomes 100, and the 5 points
        // over are not moved to endurance.
        db.exec("UPDATE horses SET strength=MIN(?, strength+?), endurance=MIN(?, endurance+?), roid=roid+1 WHERE id=?",
                kMaxRating, str, kMaxRating, end, h.id);
        break;
    }
    case MarePills:
    case StallionPills:
        // Stores which pill was taken, 1 for the mare pill and 2 for the stallion pill. Any value
        // but 0 makes refusalFor turn down a second one.
        db.exec("UPDATE horses SET nbirth=? WHERE id=?", treatment == MarePills ? 1 : 2, h.id);
        break;
    case LegRotation:
        // The two ratings simply change places, which works because both values come from the copy
        // read earlier.
        db.exec("UPDATE horses SET strength=?, endurance=? WHERE id=?", h.endurance, h.strength, h.id);
        break;
    case LegBalance: {
        // The sum is kept, and an odd point goes to strength: 71 and 40 make 111, which is split
        // into 56 and 55.
        const int sum = h.strength + h.endurance;
        db.exec("UPDATE horses SET strength=?, endurance=? WHERE id=?", (sum + 1) / 2, sum / 2, h.id);
        break;
    }
    case CryoFreeze:
        // Its gear goes back to storage; a frozen horse takes no stable place and does not age.
        db.exec("UPDATE items SET horse_id=0 WHERE horse_id=?", h.id);
        // A finished race may still be noted on the horse, so the entry is cleared along with the
        // change of state.
        db.exec("UPDATE horses SET alive=4, entered_race=0 WHERE id=?", h.id);
        break;
    case CryoUnfreeze:
        db.exec("UPDATE horses SET alive=1 WHERE id=?", h.id);
        break;
    case DnaTest:
        db.exec("UPDATE horses SET dna=1 WHERE id=?", h.id);
        break;
    default:
        break;
    }
}

void buyScienceItem(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    // The checks run from membership to treatment, horse, form of payment and amount. Nothing is
    // charged or changed on the horse before all of them have passed.
    if (db.value(0, "SELECT vip FROM players WHERE id=?", req.playerId) == 0) {
        out.refuse(QStringLiteral("The science lab is open to VIP members only."));
        return;
    }
    const auto treatment = req.integer(QStringLiteral("i"), Boosters, DnaTest);
    if (!treatment) {
        out.refuse(QStringLiteral("Please choose a treatment."));
        return;
    }
    const auto horse = loadOwnHorse(req);
    if (!horse) {
        out.refuse(QStringLiteral("That horse is not yours."));
        return;
    }
    // This runs on the quote request as well as on the confirmation, so a horse whose state
    // changed in between is still refused before payment.
    if (const QString why = refusalFor(ctx, req.playerId, int(*treatment), *horse); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    const int t = int(*treatment);
    const bool token = req.param(QStringLiteral("tk")) == QLatin1String("1");
    if (token && !tokenPayable(t)) {
        out.refuse(QStringLiteral("Only cryo treatments and DNA tests can be paid with a token."));
        return;
    }
    int amount = 1;
    // Without "a" one unit is given, but an "a" that is malformed or out of range is refused
    // instead of falling back to 1. Only boosters accept more than one.
    if (req.has(QStringLiteral("a"))) {
        const auto a = req.integer(QStringLiteral("a"), 1, t == Boosters ? kMaxBoosters : 1);
        if (!a) {
            out.refuse(t == Boosters ? QStringLiteral("You can buy 1 to 50 boosters at a time.")
                                     : QStringLiteral("That treatment is given one at a time."));
            return;
        }
        amount = int(*a);
    }
    Price price = treatmentPrice(t, horse->breeding);
    if (isQuoted(t)) {
        const qint64 now = ctx.clock.now();
        // The currency is part of the quote. If the horse's rating crosses the Zelcoin limit after
        // quoting, the quote turns stale even if the number happens to be the same.
        const int currency = price.zelcoins ? 1 : 0;
        // A request without "c" only asks for the price, so it succeeds in getting a quote even
        // when the player could not pay. Paying by token goes through the same two steps.
        if (req.param(QStringLiteral("c")).isEmpty()) {
            giveQuote(db, req.playerId, Science, horse->id, t, price.amount, currency, now);
            out.set("quote", price.amount);
            return;
        }
        // The treatment id is passed as sub, so quotes for different treatments of the same horse
        // stand side by side without replacing each other.
        switch (takeQuote(db, req.playerId, Science, horse->id, t, req.integer(QStringLiteral("c")), price.amount, currency,
                          now)) {
        case QuoteCheck::Ok:
            break;
        case QuoteCheck::Stale:
            giveQuote(db, req.playerId, Science, horse->id, t, price.amount, currency, now);
            out.set("quote", price.amount);
            return;
        case QuoteCheck::Missing:
            out.refuse(QStringLiteral("That quote has run out. Please ask again."));
            return;
        case QuoteCheck::Changed:
            out.refuse(QStringLiteral("That is not the price you were quoted."));
            return;
        }
    }
    // The price so far is for one unit. A quoted treatment always has an amount of 1, so the sum
    // charged in money is the one the player confirmed.
    price.amount *= amount;
    if (!pay(db, req.playerId, price, token)) {
        out.refuse(token ? QStringLiteral("You need 1 token for that.")
                   : price.zelcoins ? QStringLiteral("You do not have enough Zelcoins for that.")
                                    : QStringLiteral("You do not have enough cash for that."));
        return;
    }
    // Comes after payment, since a failed payment must leave the horse as it was. The checks are
    // over by now: apply does not test the horse's state again.
    apply(req, out, t, *horse, amount);
    out.success();
}

void frozenHorses(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    // Unset or malformed filters match everything.
    auto pickOr = [&](const char *name, qint64 lo, qint64 hi, qint64 fallback) {
        return req.integer(QString::fromLatin1(name), lo, hi).value_or(fallback);
    };
    // In these three filters 0 means no restriction. For steroids, 1 picks horses that never had
    // any and 2 those that had at least one treatment.
    const qint64 group = pickOr("gr", 0, 3, 0), gender = pickOr("g", 0, 3, 0), steroids = pickOr("r", 0, 2, 0);
    const qint64 ageMin = pickOr("amin", 0, 1000000, 0), ageMax = pickOr("amax", 0, 1000000, 1000000);
    const qint64 pedMin = pickOr("pmin", 0, 31, 0), pedMax = pickOr("pmax", 0, 31, 31);
    // The numbered parameters let one bound value serve several places, so each filter is passed
    // once. The aliases h and o must stay, as the shared column list is written for this kind of
    // join. At most 200 horses are sent, the lowest ids first.
    const std::string sql = std::string("SELECT ") + world::kHorseColumns
                            + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id"
                              " WHERE h.owner_id=?1 AND h.alive=4 AND (?2=0 OR h.group_no=?2) AND (?3=0 OR h.gender=?3)"
                              " AND (?4=0 OR (?4=1 AND h.roid=0) OR (?4=2 AND h.roid>0))"
                              " AND h.age BETWEEN ?5 AND ?6 AND h.breeding BETWEEN ?7 AND ?8 ORDER BY h.id LIMIT 200";
    Query q = ctx.db.query(sql.c_str(), req.playerId, group, gender, steroids, ageMin, ageMax, pedMin, pedMax);
    const qint64 now = ctx.clock.now();
    int n = 0;
    while (q.next())
        world::writeHorse(out.json, "myh" + std::to_string(n++), q, req.playerId, now);
}

} // namespace

// Gives the price of one unit; the caller multiplies it by the amount. The rating decides both the
// currency and the height of the price.
Price treatmentPrice(int treatment, int breeding)
{
    namespace rules = qm::proto::items::rules;
    const bool evo = rules::paysZelcoins(breeding);
    auto zel = [&](double fraction) { return Price{rules::zelcoinPrice(breeding, fraction), true}; };
    // The price grows by a tenth of the base per rating point: a birth pill costs 20000 at rating
    // 0, 20000 * 25 / 10 = 50000 at 15 and 80000 at 30. Multiplying before dividing keeps the
    // tenths from being lost.
    auto money = [&](qint64 base) { return Price{base * (10 + std::clamp(breeding, 0, 30)) / 10, false}; };
    switch (treatment) {
    case Boosters:
        return {rules::boosterPrice(breeding), evo};
    case BalanceSteroids:
    case StrengthSteroids:
    case EnduranceSteroids:
        return {rules::steroidPrice(breeding), evo};
    case MarePills:
    case StallionPills:
        return evo ? zel(0.2) : money(20000);
    case LegRotation:
    case LegBalance:
        return evo ? zel(0.5) : money(40000);
    case CryoFreeze:
    case CryoUnfreeze:
        return evo ? zel(0.3) : money(30000);
    case DnaTest:
        return evo ? zel(0.2) : money(15000);
    default:
        // An unknown id gives an amount of 0, which pay accepts as free of charge. buyScienceItem
        // therefore limits the id to the known treatments before it asks for a price.
        return {};
    }
}

void registerScienceScripts(Router &router, ServerContext &)
{
    router.add(proto::BuyScienceItem, buyScienceItem);
    router.add(proto::GetFrozenHorses, frozenHorses);
}

} // namespace qms::items
