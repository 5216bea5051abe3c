#pragma once

#include <cstdint>

#include <QString>

#include "model/RaceData.h"
#include "model/RunnerData.h"

namespace qm {

// Why a horse cannot enter a race, by the rules our server's entry script applies (the
// restriction rules are shared through protocol/EntryRules.h); empty when it may enter.
// The server stays the judge: this only tells the player before they try.
class RaceEntryCheck
{
public:
    static QString WhyNot(const RaceData &race, const RunnerData &horse, int64_t nowMs);
    // "Mares only", "Group 1 only" ...; empty for a code that restricts nothing.
    static QString RestrictionText(int special);
};

} // namespace qm
