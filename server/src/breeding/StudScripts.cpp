// The stud farm: searching the stallions at stud, the mare pickers, and breeding a mare.
// The fee moves from the breeder to the stallion's owner inside the script's one transaction, so
// a refusal at any step leaves every balance and horse as it was.
#include <algorithm>
#include <cmath>
#include <string>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "breeding/BreedingModule.h"
#include "breeding/Genetics.h"
#include "protocol/BreedingScripts.h"
#include "social/Achievements.h"
#include "stable/StableScripts.h"

namespace qms::breeding {

namespace {

constexpr int kStudPage = 30;      // stallions per answer
// Taken in whole units and rounded down: a fee of 1000 leaves the owner 950, and a fee of 19
// leaves all 19.
constexpr int kStudFarmCut = 5;    // per cent of a fee the stud farm keeps (the client says so)

// A copy of one horse's row, used for mare and stallion alike. It does not follow later updates,
// so breedHorse can still read the mare's old nbirth. In stud, 1 is public, 2 is for friends and 3
// is on the market; colored 0 means not yet named.
struct BreedHorse
{
    qint64 id = 0, owner = 0, cost = 0, studFarmUntil = 0, nextFoalAt = 0;
    int gender = 0, age = 0, breeding = 0, alive = 0, colored = 0, stud = 0, nbirth = 0;
    QString name;
};

bool loadBreedHorse(Db &db, qint64 id, BreedHorse &h)
{
    // The column order here must match the indexes read below. When no row is found, h is left
    // untouched.
    Query q = db.query("SELECT id, owner_id, cost, studfarm_until, next_foal_at, gender, age, breeding, alive, colored, "
                       "stud, nbirth, name FROM horses WHERE id=?",
                       id);
    if (!q.next())
        return false;
    h.id = q.i64(0);
    h.owner = q.i64(1);
    h.cost = q.i64(2);
    h.studFarmUntil = q.i64(3);
    h.nextFoalAt = q.i64(4);
    h.gender = q.i32(5);
    h.age = q.i32(6);
    h.breeding = q.i32(7);
    h.alive = q.i32(8);
    h.colored = q.i32(9);
    h.stud = q.i32(10);
    h.nbirth = q.i32(11);
    h.name = q.str(12);
    return true;
}

QString waitText(qint64 seconds)
{
    seconds = std::max<qint64>(1, seconds);
    if (seconds < 60)
        return QStringLiteral("%1 seconds").arg(seconds);
    // Minutes round up so that the wait is not understated: 61 seconds give "2 minutes", and 4000
    // seconds give "1 hours 7 minutes".
    const qint64 h = seconds / 3600, m = (seconds % 3600 + 59) / 60;
    if (h == 0)
        return QStringLiteral("%1 minutes").arg(m);
    return m ? QStringLiteral("%1 hours %2 minutes").arg(h).arg(m) : QStringLiteral("%1 hours").arg(h);
}

qint64 worldSpan(const ServerContext &ctx, double worldSeconds)
{
    // At least one second, however fast the world runs, so a birth or cooldown always lies after
    // the moment of breeding.
    return std::max<qint64>(1, qint64(std::llround(ctx.scaled(worldSeconds))));
}

// A player's own stallion above rating 30 still costs what the stud farm shows: 15 % of its
// Zelcoin sale price.
qint64 ownEvoFee(int breeding)
{
    // At rating 31 the base is 3000, so the fee is 450. The product stays in 32-bit float, like
    // the base, and the cast drops any fraction.
    return qint64(zelcoinBase(breeding) * 0.15f);
}

// The player's mares that are born; with `readyOnly` just those that can be bred now: old enough,
// named, home and not in foal.
void writeMareList(Request &req, Reply &out, bool readyOnly)
{
    ServerContext &ctx = req.ctx;
    // A foal of age 0 whose studfarm_until is still ahead is not born yet and stays hidden in both
    // lists. ?3=0 switches off the whole readiness test. breedHorse makes its own checks, because
    // a list may be out of date by the time the player chooses.
    const std::string sql = std::string("SELECT ") + world::kHorseColumns
                            + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id WHERE h.owner_id=?1 AND h.gender=1 "
                              "AND h.alive=1 AND NOT (h.age<=0 AND h.studfarm_until>?2) AND (?3=0 OR (h.age>=?4 "
                              "AND h.colored=1 AND h.stud=0 AND h.next_foal_at<=?2)) ORDER BY h.id";
    const qint64 now = ctx.clock.now();
    Query q = ctx.db.query(sql.c_str(), req.playerId, now, readyOnly ? 1 : 0, kBreedingAge);
    for (int i = 0; q.next(); ++i)
        world::writeHorse(out.json, "myh" + std::to_string(i), q, req.playerId, now);
}

void getBreedableMares(Request &req, Reply &out)
{
    writeMareList(req, out, true);
}

// The science lab's pills work on the next foal, so every mare of the stables is offered.
void getBreedableMares2(Request &req, Reply &out)
{
    // Foals, unnamed mares and mares in foal are therefore included; just the unborn stay out.
    writeMareList(req, out, false);
}

void getStudHorses(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    // pr: -1 any rating, -2 the player's own stallions, n a pedigree rating (public studs, and private
    // ones of the player's friends). g: group (0 any).
    // s: 0 cheapest, 1 dearest, 2 best pedigree, 3 most wins, 4 youngest. evo: ratings above 30.
    const qint64 pr = req.integer(QStringLiteral("pr"), -2, kMaxPedigree).value_or(-1);
    const qint64 group = req.integer(QStringLiteral("g"), 0, 3).value_or(0);
    const qint64 sort = req.integer(QStringLiteral("s"), 0, 4).value_or(0);
    const qint64 evo = req.integer(QStringLiteral("evo"), 0, 1).value_or(0);
    const qint64 page = req.integer(QStringLiteral("page"), 0, 1000).value_or(0);
    // Indexed by s, so the bounds 0 to 4 asked for above must grow along with this list. Each
    // order ends in the id, which keeps horses with equal values in a fixed sequence from page to
    // page.
    static const char *const kOrder[] = {
        " ORDER BY h.cost, h.breeding DESC, h.id", " ORDER BY h.cost DESC, h.id", " ORDER BY h.breeding DESC, h.cost, h.id",
        " ORDER BY h.wins DESC, h.id", " ORDER BY h.age, h.id"};
    // With pr -2 the player's stallions are listed whatever their stud state. A private stud needs
    // a friends row that belongs to the owner and names the player. Any negative pr switches off
    // the rating filter, but the evo split still applies: pr=31 finds nothing unless evo is 1.
    const std::string sql = std::string("SELECT ") + world::kHorseColumns
                            + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id WHERE h.alive=1 AND h.gender=3 "
                              "AND h.age>=?1 AND CASE WHEN ?2=-2 THEN h.owner_id=?3 ELSE h.stud=1 OR (h.stud=2 AND EXISTS "
                              "(SELECT 1 FROM friends f WHERE f.player_id=h.owner_id AND f.friend_id=?3)) END "
                              "AND (?2<0 OR h.breeding=?2) AND (?4=0 OR h.group_no=?4) "
                              "AND CASE WHEN ?5=1 THEN h.breeding>30 ELSE h.breeding<=30 END"
                            + kOrder[sort] + " LIMIT ?6 OFFSET ?7";
    const qint64 now = ctx.clock.now();
    // Asks for one row more than a page holds, to learn whether another page follows. Page 2 skips
    // 60 stallions and reads up to 31.
    Query q = ctx.db.query(sql.c_str(), kBreedingAge, pr, req.playerId, group, evo, kStudPage + 1, page * kStudPage);
    int n = 0;
    // The count is tested before q.next(), so a full page leaves the extra row unread for the test
    // below. Swapped around, the loop would swallow that row and "more" would not be set.
    for (; n < kStudPage && q.next(); ++n)
        world::writeHorse(out.json, "sth" + std::to_string(n), q, req.playerId, now);
    if (n == kStudPage && q.next())
        out.set("more", "1");
}

void breedHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    const qint64 now = ctx.clock.now();
    BreedHorse mare, stallion;
    const auto mareId = req.id(QStringLiteral("h"));
    // A missing id, an unknown horse, another player's horse and one that is not alive=1 all get
    // the same answer. The id is tested first because the later terms use its value.
    if (!mareId || !loadBreedHorse(db, *mareId, mare) || mare.owner != req.playerId || mare.alive != 1) {
        out.refuse(QStringLiteral("That mare is not in your stables."));
        return;
    }
    if (mare.gender != 1) {
        out.refuse(QStringLiteral("Only mares can be bred. Choose one of your mares for this stallion."));
        return;
    }
    if (mare.age < kBreedingAge) {
        out.refuse(QStringLiteral("%1 is too young to breed. Mares can breed from %2 days old.")
                       .arg(mare.colored ? mare.name : QStringLiteral("This foal"))
                       .arg(kBreedingAge));
        return;
    }
    if (mare.colored == 0) {
        out.refuse(QStringLiteral("Name your mare before breeding her."));
        return;
    }
    if (mare.stud == 3) {
        out.refuse(QStringLiteral("%1 is for sale on the market. Take her off the market first.").arg(mare.name));
        return;
    }
    if (mare.nextFoalAt > now) {
        out.refuse(QStringLiteral("%1 can have her next foal in %2.").arg(mare.name, waitText(mare.nextFoalAt - now)));
        return;
    }
    const auto stallionId = req.id(QStringLiteral("s"));
    if (!stallionId || !loadBreedHorse(db, *stallionId, stallion) || stallion.alive != 1 || stallion.gender != 3) {
        out.refuse(QStringLiteral("That stallion is not at the stud farm."));
        return;
    }
    // An own stallion skips the stud state checks and needs no listing, but its age is still
    // checked.
    const bool own = stallion.owner == req.playerId;
    // A private stud is for the owner's friends.
    const bool friendOfOwner = stallion.stud == 2
                               && db.value(0, "SELECT 1 FROM friends WHERE player_id=? AND friend_id=?", stallion.owner,
                                           req.playerId);
    if (!own && stallion.stud != 1 && !friendOfOwner) {
        out.refuse(stallion.stud == 2 ? QStringLiteral("%1 is out for private stud.").arg(stallion.name)
                                      : QStringLiteral("%1 is not at the stud farm.").arg(stallion.name));
        return;
    }
    if (stallion.age < kBreedingAge) {
        out.refuse(QStringLiteral("%1 is too young to stand at stud.").arg(stallion.name));
        return;
    }
    // Above rating 30 the fee is in Zelcoins (cash2) and comes from the rating, not from the
    // owner's stored cost. Up to 30 it is in cash, and an own stallion is free.
    const bool evo = stallion.breeding > 30;
    qint64 fee = 0;
    if (own)
        fee = evo ? ownEvoFee(stallion.breeding) : 0;
    else if (evo)
        fee = stable::fixedStudFee(stallion.breeding);
    else {
        fee = stallion.cost;
        // The stored price is checked against the limits for the stallion's rating at the moment
        // of use, before any money moves.
        if (fee < stable::studMin(stallion.breeding) || fee > stable::studMax(stallion.breeding)) {
            out.refuse(QStringLiteral("%1's stud fee is not valid. Its owner needs to set it again.").arg(stallion.name));
            return;
        }
    }
    Query p = db.query("SELECT stable_size, username FROM players WHERE id=?", req.playerId);
    if (!p.next()) {
        out.refuse(QStringLiteral("Your account could not be found."));
        return;
    }
    const qint64 stalls = p.i64(0);
    const QString breederName = p.str(1);
    p = Query();
    // The foal is inserted with alive=1 straight away, so it fills a stall from breeding on, not
    // from birth. With 10 stalls and 10 horses the player is refused.
    if (db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive IN (1,3)", req.playerId) >= stalls) {
        out.refuse(QStringLiteral("Your stables are full. You need a free stall for the foal."));
        return;
    }
    if (fee > 0) {
        // The balance test and the deduction are one statement: if the money is short no row
        // changes, paid is 0 and the balance cannot drop below zero.
        const int paid = evo ? db.exec("UPDATE players SET cash2=cash2-? WHERE id=? AND cash2>=?", fee, req.playerId, fee)
                             : db.exec("UPDATE players SET cash=cash-? WHERE id=? AND cash>=?", fee, req.playerId, fee);
        if (paid != 1) {
            out.refuse(evo ? QStringLiteral("You need %1 Zelcoins to breed with %2.").arg(fee).arg(stallion.name)
                           : QStringLiteral("You need $%1 to breed with %2.").arg(fee).arg(stallion.name));
            return;
        }
        // The game's own stallions have owner 0, so their fee goes to nobody, and neither does the
        // fee for an own stallion.
        if (!own && stallion.owner > 0) {
            // Multiplying before dividing matters, since 5 / 100 is 0 in whole numbers. The cap on
            // cash below stays well under the 64-bit limit of about 9.2e18.
            const qint64 earned = fee - fee * kStudFarmCut / 100;
            if (evo)
                db.exec("UPDATE players SET cash2=cash2+? WHERE id=?", earned, stallion.owner);
            else
                db.exec("UPDATE players SET cash=MIN(cash+?, 4000000000000000000) WHERE id=?", earned, stallion.owner);
        }
    }
    // The fee has already moved here, so this refusal and the one after insertFoal count on the
    // transaction being undone.
    Parent sire, dam;
    if (!loadParent(db, stallion.id, sire) || !loadParent(db, mare.id, dam)) {
        out.refuse(QStringLiteral("The foal could not be registered. Please try again."));
        return;
    }
    // nbirth holds the pill given to the mare; it sways the gender of this foal and is cleared
    // below.
    const Foal foal = breed(sire, dam, ctx.rng, mare.nbirth);
    // Name, age, alive and group keep their defaults, which makes an unnamed newborn for the
    // player to name.
    Placement where;
    where.owner = req.playerId;
    where.sire = stallion.id;
    where.dam = mare.id;
    where.breederId = req.playerId;
    where.breederName = breederName;
    const qint64 gestation = worldSpan(ctx, kGestationSeconds);
    where.bornAt = now + gestation;
    const qint64 foalId = insertFoal(ctx, foal, where);
    // The mare is updated only when the foal got an id. Her cooldown runs from breeding, not
    // birth: of 86400 world seconds, 14400 pass before the foal arrives and 72000 remain. Setting
    // nbirth to 0 uses up the pill, so it works on one foal.
    if (foalId <= 0
        || db.exec("UPDATE horses SET next_foal_at=?, nbirth=0 WHERE id=?", now + worldSpan(ctx, kFoalCooldownSeconds),
                   mare.id)
               != 1) {
        out.refuse(QStringLiteral("The foal could not be registered. Please try again."));
        return;
    }
    // Comes after the last refusal, so a failed attempt does not count as a breeding.
    achievements::record(ctx, req.playerId, achievements::Kind::Breedings);
    out.success();
    out.set("foal", foalId);
    out.notice(QStringLiteral("%1 is in foal to %2. The foal will be born in %3.")
                   .arg(mare.name, stallion.name, waitText(gestation)));
}

} // namespace

// The handlers are local to this source, so a script can be reached only through its line here.
void registerStudScripts(Router &router)
{
    namespace p = qm::proto::breeding;
    router.add(QString::fromLatin1(p::GetStudHorses), getStudHorses);
    router.add(QString::fromLatin1(p::GetBreedableMares), getBreedableMares);
    router.add(QString::fromLatin1(p::GetBreedableMares2), getBreedableMares2);
    router.add(QString::fromLatin1(p::BreedHorse), breedHorse);
}

} // namespace qms::breeding
