#pragma once

#include "race/RaceEngine.h"

namespace qms::items {

// What a horse's saddle and shoes add in one race: rating points to strength and endurance
// (before the distance weighting) and ability points on top. Pure, like the race engine.
struct GearBonus
{
    double strength = 0;
    double endurance = 0;
    double flat = 0;
};

GearBonus gearBonus(const race::Runner &r, const race::RaceSetup &race);

} // namespace qms::items
