#pragma once

#include <QtGlobal>

namespace qms::items {

// The science lab's treatments, by the id the client sends.
enum Treatment : int {
    Boosters = 1,
    BalanceSteroids = 2,
    StrengthSteroids = 3,
    EnduranceSteroids = 4,
    MarePills = 5,
    StallionPills = 6,
    LegRotation = 7,
    LegBalance = 8,
    CryoFreeze = 9,
    CryoUnfreeze = 10,
    DnaTest = 11,
};

inline constexpr int kMaxBoosters = 50;
inline constexpr int kBoosterRaces = 3; // races one booster lasts

inline bool isQuoted(int treatment) { return treatment >= MarePills && treatment <= DnaTest; }
inline bool tokenPayable(int treatment) { return treatment >= CryoFreeze && treatment <= DnaTest; }

struct Price
{
    qint64 amount = 0; // per unit
    bool zelcoins = false; // horses rated above 30 pay in Zelcoins
};
// The same base the client uses for Zelcoin prices: 3000 x 1.8^(rating - 31), as a float.
float salePriceEvo(int breeding);
Price treatmentPrice(int treatment, int breeding);
// Per cent chance that a steroid treatment kills a horse that has had `roid` before.
int steroidDeathChance(int roid);

} // namespace qms::items
