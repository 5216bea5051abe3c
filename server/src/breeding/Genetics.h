#pragma once

#include <array>
#include <cstdint>

#include <QString>
#include <QtGlobal>

namespace qms {

class Db;
class Rng;
struct ServerContext;

// How foals come about, and the age rules every module reads. The pure part (breed) draws only
// from the Rng it is given; the world part reads parents from and writes foals to the database.
namespace breeding {

// Age rules, in days of age (one per game day).
inline constexpr int kNewbornAge = 0;
inline constexpr int kBreedingAge = 2;            // mares breed and stallions stand at stud from here
inline constexpr double kGestationSeconds = 4 * 3600.0; // world seconds from breeding to birth
inline constexpr double kFoalCooldownSeconds = 86400.0; // one foal per mare per game day
inline constexpr double kDaySeconds = 86400.0;    // world seconds of one day of age
// Computer horses leave the world at this age or after this many races; new ones replace them.
inline constexpr int kComputerRetireAge = 60;
inline constexpr int kComputerRetireRaces = 80;

// Birth ratings (strength and endurance at birth) stay in this range.
inline constexpr int kMinBirthRating = 10;
inline constexpr int kMaxBirthRating = 59;
// A foal's birth rating lies within [lower parent - kRatingSpread, higher parent + kRatingSpread
// + kLeapBonus] (and the range above).
inline constexpr int kRatingSpread = 6;
inline constexpr int kLeapBonus = 2;
// Chance that a foal's pedigree rating rises one above the better parent ("a pedigree leap"),
// and that it falls one below the parents' middle.
inline constexpr double kLeapChance = 0.04;
inline constexpr double kSlipChance = 0.08;
inline constexpr int kMaxPedigree = 31;

struct Parent
{
    int breeding = 0;
    int startStrength = kMinBirthRating, startEndurance = kMinBirthRating;
    std::array<int, 5> cond{2, 2, 2, 2, 2};       // Fast, Good, Dead, Slow, Heavy: 3 likes, 1 dislikes
    std::array<quint32, 5> colours{};             // col1 coat, col2 mane, col3-col5 saddle
};

struct Foal
{
    int breeding = 0;
    int gender = 1; // 1 mare, 3 stallion
    int startStrength = kMinBirthRating, startEndurance = kMinBirthRating;
    std::array<int, 5> cond{2, 2, 2, 2, 2};
    std::array<quint32, 5> colours{};
    bool leap = false; // the pedigree rose above both parents
};

// Birth pill of the dam: 0 none, 1 mare pill, 2 stallion pill (80 % for that gender).
Foal breed(const Parent &sire, const Parent &dam, Rng &rng, int birthPill = 0);

// ---- the world side ----------------------------------------------------------------------------

// A living horse's genes; false when there is no such horse.
bool loadParent(Db &db, qint64 horseId, Parent &out);

struct Placement
{
    qint64 owner = 0;        // 0: the game's own horse
    qint64 sire = 0, dam = 0; // recorded parents (0: not recorded)
    qint64 breederId = 0;
    QString breederName = QStringLiteral("Quellmare");
    QString name;            // empty: unnamed ("Unnamed", colored 0) for the owner to name
    int ageDays = kNewbornAge;
    qint64 bornAt = 0;       // Unix seconds of birth; later than now: "Reserved" until then
    int alive = 1;
    int group = 3;
};
// Writes the foal as a horse; returns its id (0 on failure).
qint64 insertFoal(ServerContext &ctx, const Foal &foal, const Placement &where);

// A new horse of the game bred from two computer horses rated near `breeding` (any two
// computer parents when none are near). Used for replacing retired horses, filling race fields
// and the market's new horses.
Foal computerFoal(ServerContext &ctx, int breeding, int birthPill = 0);

// The Zelcoin price base of a rating above 30, as the client computes it: 1.8^(breeding - 31) x 3000
// in 32-bit float.
float zelcoinBase(int breeding);

// Real milliseconds of one day of age at the server's time scale.
qint64 dayMs(const ServerContext &ctx);

} // namespace breeding
} // namespace qms
