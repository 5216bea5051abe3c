/*
 * Works out what a foal inherits and stores it as a horse row. breed only calculates, from two
 * Parent records and a random source; loadParent fills such a record from the database, and
 * insertFoal writes a finished Foal. computerFoal ties loading and breeding together for the
 * game's own horses: it picks a sire and a dam, or makes them up, and returns the foal without
 * storing it, so the caller still has to insert it.
 */
#include "breeding/Genetics.h"

#include <algorithm>
#include <cmath>

#include "Db.h"
#include "Rng.h"
#include "ServerClock.h"
#include "ServerContext.h"

namespace qms::breeding {

namespace {

// Coats with a mane that suits each: what a mutation can turn a foal's coat into.
constexpr std::array<std::pair<quint32, quint32>, 12> kCoats{{
    {0x8B5A2B, 0x2B1A0E}, {0x5C3317, 0x1A0F08}, {0xC19A6B, 0xF2E6C9}, {0x2E2A28, 0x121010},
    {0xA0522D, 0x3B1F0E}, {0xD9CBB3, 0xF5F0E6}, {0x6E6259, 0x2A2622}, {0xB5651D, 0xE8D3A8},
    {0x3F2A1E, 0x0E0A08}, {0x9E8E7E, 0x4A423B}, {0xE3D5B8, 0x8C7355}, {0x4B3B47, 0x1C161B},
}};

constexpr double kCoatMutation = 0.05; // a coat unlike either parent's
constexpr double kPrefMutation = 0.10; // a track preference from neither parent
// A channel of 139 ends between 129 and 149.
constexpr int kShade = 10;             // colour channels drift by up to this much

// Small drift of each channel, so that no two foals of a pair look quite alike.
quint32 drift(quint32 c, Rng &r)
{
    quint32 out = 0;
    // Red, green and blue are split off and clamped one by one, so a drift cannot carry into the
    // next channel: 250 plus 10 stays at 255.
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int ch = std::clamp(int((c >> shift) & 0xFF) + r.range(-kShade, kShade), 0, 255);
        out |= quint32(ch) << shift;
    }
    return out;
}

// Gives strength or endurance at birth as a weighted mean of the parents plus noise. Parents of 20
// and 40 with w at 0.5, no noise and no leap give 30; w between 0.25 and 0.75 moves that mean
// between 35 and 25.
int birthRating(int a, int b, bool leap, Rng &r)
{
    a = std::clamp(a, kMinBirthRating, kMaxBirthRating);
    b = std::clamp(b, kMinBirthRating, kMaxBirthRating);
    const double w = 0.25 + 0.5 * r.unit();
    // Capped so that a rare large draw cannot throw a foal more than kRatingSpread off the mix of
    // its parents.
    const double noise = std::clamp(r.normal(0, 3), -double(kRatingSpread), double(kRatingSpread));
    const double v = w * a + (1 - w) * b + noise + (leap ? kLeapBonus : 0);
    return std::clamp(int(std::lround(v)), kMinBirthRating, kMaxBirthRating);
}

int randomPreference(Rng &r)
{
    const double u = r.unit();
    // 1 comes up in 20% of draws, 2 in 50% and 3 in 30%.
    return u < 0.2 ? 1 : u < 0.7 ? 2 : 3;
}

// A stand-in parent for a world with no computer horse of a gender left.
Parent madeUpParent(int breeding, Rng &r)
{
    Parent p;
    p.breeding = std::clamp(breeding, 0, kMaxPedigree);
    // The same curve makeHorse uses for start ratings: breeding 10 gives 12 + 13.5 - 3 = 22.5
    // before the spread.
    const double base = 12.0 + p.breeding * 1.35 - 3;
    p.startStrength = std::clamp(int(base + r.normal(0, 4)), kMinBirthRating, kMaxBirthRating);
    p.startEndurance = std::clamp(int(base + r.normal(0, 4)), kMinBirthRating, kMaxBirthRating);
    for (int &c : p.cond)
        c = randomPreference(r);
    const auto &coat = kCoats[size_t(r.range(0, int(kCoats.size()) - 1))];
    p.colours = {coat.first, coat.second, 0xC0392B, 0xFFFFFF, 0x2471A3};
    return p;
}

// One computer horse of the gender rated within [lo, hi], picked by the world's random source.
qint64 pickComputerHorse(Db &db, int gender, int lo, int hi, Rng &r)
{
    // This count and the pick below must keep the same WHERE clause, or the offset could run past
    // the last match.
    const qint64 n = db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=0 AND alive=1 AND gender=? AND breeding BETWEEN ? AND ?",
                              gender, lo, hi);
    if (n <= 0)
        return 0;
    // With 5 matches the offset is 0 to 4; the cap keeps the count within an int.
    const int offset = r.range(0, int(std::min<qint64>(n, 1 << 30)) - 1);
    return db.value(0, "SELECT id FROM horses WHERE owner_id=0 AND alive=1 AND gender=? AND breeding BETWEEN ? AND ? "
                       "ORDER BY id LIMIT 1 OFFSET ?",
                    gender, lo, hi, offset);
}

} // namespace

// The pedigree is settled first, because a leap also raises the two birth ratings worked out after
// it.
Foal breed(const Parent &sire, const Parent &dam, Rng &r, int birthPill)
{
    Foal f;
    const int s = std::clamp(sire.breeding, 0, kMaxPedigree), d = std::clamp(dam.breeding, 0, kMaxPedigree);
    const int hi = std::max(s, d);
    // An odd sum is rounded down or up by a coin toss: 7 and 10 give 8 or 9.
    int rating = (s + d) / 2 + ((s + d) % 2 ? r.range(0, 1) : 0);
    const double u = r.unit();
    // A leap goes one above the better parent, 11 for 7 and 10; a slip goes one below the
    // midpoint, but not under 0. One draw decides both, so they cannot happen together.
    if (u < kLeapChance)
        rating = hi + 1;
    else if (u < kLeapChance + kSlipChance)
        rating = std::max(0, rating - 1);
    f.breeding = std::clamp(rating, 0, kMaxPedigree);
    // Read after the clamp: if a parent is already at kMaxPedigree there is no leap, and so no
    // bonus on the birth ratings.
    f.leap = f.breeding > hi;

    f.startStrength = birthRating(sire.startStrength, dam.startStrength, f.leap, r);
    f.startEndurance = birthRating(sire.startEndurance, dam.startEndurance, f.leap, r);
    // Each preference is rolled on its own: 10% are new, and the rest come from sire or dam with
    // equal chance.
    for (size_t i = 0; i < f.cond.size(); ++i)
        f.cond[i] = r.chance(kPrefMutation) ? randomPreference(r) : (r.chance(0.5) ? sire.cond[i] : dam.cond[i]);

    // Coat and mane mostly come together from one parent; the saddle colours are the dam's.
    const bool fromSire = r.chance(0.5);
    const Parent &coat = fromSire ? sire : dam, &other = fromSire ? dam : sire;
    if (r.chance(kCoatMutation)) {
        const auto &c = kCoats[size_t(r.range(0, int(kCoats.size()) - 1))];
        f.colours[0] = c.first;
        f.colours[1] = c.second;
    } else {
        f.colours[0] = drift(coat.colours[0], r);
        // The mane follows the parent that gave the coat in 70% of cases, otherwise the other
        // parent.
        f.colours[1] = drift((r.chance(0.7) ? coat : other).colours[1], r);
    }
    f.colours[2] = dam.colours[2];
    f.colours[3] = dam.colours[3];
    f.colours[4] = dam.colours[4];

    // Pill 1 raises the chance of a mare to 80%, 2 lowers it to 20%, and any other value leaves it
    // even. Geldings (2) are never born.
    const double mare = birthPill == 1 ? 0.8 : birthPill == 2 ? 0.2 : 0.5;
    f.gender = r.chance(mare) ? 1 : 3;
    return f;
}

// Returns false and leaves p as it was when the horse does not exist.
bool loadParent(Db &db, qint64 horseId, Parent &p)
{
    Query q = db.query("SELECT breeding, start_strength, start_endurance, cond1, cond2, cond3, cond4, cond5, "
                       "col1, col2, col3, col4, col5 FROM horses WHERE id=?",
                       horseId);
    if (!q.next())
        return false;
    p.breeding = q.i32(0);
    p.startStrength = q.i32(1);
    p.startEndurance = q.i32(2);
    for (int i = 0; i < 5; ++i)
        p.cond[size_t(i)] = q.i32(3 + i);
    // Keeps the low 24 bits, the three channels that drift works on.
    for (int i = 0; i < 5; ++i)
        p.colours[size_t(i)] = quint32(q.i64(8 + i)) & 0xFFFFFFu;
    return true;
}

// Each rating is worth 1.8 times the one below: 3000 at 31, about 1667 at 30 and about 926 at 29.
// The 1.8 passes through float first, so its value differs slightly from a plain double 1.8.
float zelcoinBase(int breeding)
{
    return float(std::pow(double(1.8f), double(breeding) - 31.0)) * 3000.0f;
}

// Length of a game day in milliseconds after scaling, never below 1, so it cannot round to 0.
qint64 dayMs(const ServerContext &ctx)
{
    return std::max<qint64>(1, qint64(std::llround(ctx.scaled(kDaySeconds) * 1000.0)));
}

// Stores a foal that is born or still awaited, or an older horse when ageDays says so. Returns the
// new id, or 0 if no row was added.
qint64 insertFoal(ServerContext &ctx, const Foal &f, const Placement &w)
{
    const qint64 now = ctx.clock.now();
    const bool unborn = w.bornAt > now;
    const int age = unborn ? kNewbornAge : std::max(0, w.ageDays);
    // An older horse has been trained a little, as the world's first horses were.
    const int strength = std::min(kMaxBirthRating, f.startStrength + age / 6);
    // At 20 days a horse gains 20 / 6 = 3 over its start rating, up to kMaxBirthRating.
    const int endurance = std::min(kMaxBirthRating, f.startEndurance + age / 6);
    // bornAt is in seconds and birthdays are in milliseconds, hence the factor of 1000. The first
    // birthday falls one game day after birth, counted from bornAt for a foal still to come.
    const qint64 firstBirthday = (unborn ? w.bornAt * 1000 : ctx.clock.nowMs()) + dayMs(ctx);
    const bool named = !w.name.isEmpty();
    const int ok = ctx.db.exec(
        "INSERT INTO horses(owner_id, name, colored, age, group_no, gender, breeding, col1, col2, col3, col4, col5, "
        "strength, endurance, start_strength, start_endurance, cond1, cond2, cond3, cond4, cond5, studfarm_until, "
        "alive, breeder_id, breeder_name, sire, dam, created, birthday_ms) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        w.owner, named ? w.name : QStringLiteral("Unnamed"), named ? 1 : 0, age, std::clamp(w.group, 1, 3), f.gender,
        f.breeding, qint64(f.colours[0]), qint64(f.colours[1]), qint64(f.colours[2]), qint64(f.colours[3]),
        qint64(f.colours[4]), strength, endurance, f.startStrength, f.startEndurance, f.cond[0], f.cond[1], f.cond[2],
        f.cond[3], f.cond[4], unborn ? w.bornAt : qint64(0), w.alive, w.breederId, w.breederName, w.sire, w.dam, now,
        firstBirthday);
    return ok == 1 ? ctx.db.lastInsertId() : 0;
}

// Both parents are held within one of the wanted rating, so the foal stays close to it: for 12
// they are rated 11 to 13, and the foal lands between 10 and 14 even with a slip or a leap.
Foal computerFoal(ServerContext &ctx, int breeding, int birthPill)
{
    Rng &r = ctx.rng;
    breeding = std::clamp(breeding, 0, kMaxPedigree);
    Parent sire, dam;
    auto find = [&](int gender, Parent &out) {
        // Looks among close ratings first, then at any rating, then falls back to a made-up
        // parent, so breeding works even with no computer horse of that gender left.
        qint64 id = pickComputerHorse(ctx.db, gender, breeding - 1, breeding + 1, r);
        if (!id)
            id = pickComputerHorse(ctx.db, gender, 0, kMaxPedigree, r);
        if (!id || !loadParent(ctx.db, id, out))
            out = madeUpParent(breeding, r);
        // Parents from another band still give a foal of the wanted class.
        out.breeding = std::clamp(out.breeding, breeding - 1, breeding + 1);
    };
    find(3, sire);
    find(1, dam);
    return breed(sire, dam, r, birthPill);
}

} // namespace qms::breeding
