#pragma once

#include <QtGlobal>

#include "protocol/ItemRules.h"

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

inline constexpr int kMaxBoosters = qm::proto::items::rules::kMaxBoosters;
inline constexpr int kBoosterRaces = qm::proto::items::rules::kBoosterRaces;

inline bool isQuoted(int treatment) { return treatment >= MarePills && treatment <= DnaTest; }
inline bool tokenPayable(int treatment) { return treatment >= CryoFreeze && treatment <= DnaTest; }

struct Price
{
    qint64 amount = 0; // per unit
    bool zelcoins = false; // horses rated above 30 pay in Zelcoins
};
// Boosters and steroids at the client's prices (protocol/ItemRules.h); the other seven quoted.
Price treatmentPrice(int treatment, int breeding);

} // namespace qms::items
