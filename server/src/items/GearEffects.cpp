#include "items/GearEffects.h"

#include <algorithm>

namespace qms::items {

GearBonus gearBonus(const race::Runner &r, const race::RaceSetup &race)
{
    GearBonus b;
    int going = race.trackCondition == 6 ? 5 : race.trackCondition; // snow runs like heavy going
    for (const race::Gear &g : r.gear) {
        if (g.item == 0)
            continue;
        // Better levels give more: a Grand (5) item twice what a Regular one does.
        const double k = 1.0 + 0.25 * (std::clamp(g.level, 1, 6) - 1);
        switch (g.item) {
        case 101: b.endurance += 6 * k; break;
        case 102: b.strength += 6 * k; break;
        case 104: case 105: case 106: case 107: case 108:
            if (going == g.item - 103)
                b.flat += 6 * k;
            break;
        case 109: if (r.gender == 2) b.flat += 5 * k; break;
        case 110: if (race.fieldSize > 0 && race.fieldSize <= 6) b.flat += 5 * k; break;
        case 111: if (race.length >= 1400 && race.length <= 2400) b.flat += 5 * k; break;
        case 112: if (race.special1 == race::Open || race.special2 == race::Open) b.flat += 5 * k; break;
        case 408: b.strength += 9 * k; b.endurance -= 3 * k; break;
        case 409: b.endurance += 9 * k; b.strength -= 3 * k; break;
        case 410: b.strength += 6 * k; b.endurance += 6 * k; break;
        case 412: b.flat += 4 * k; break;
        case 413: if (race.special1 == race::Group1 || race.special2 == race::Group1) b.flat += 6 * k; break;
        case 418: if (r.wins == 0) b.flat += 6 * k; break;
        default: break; // training, breeding and prize items do nothing on the track
        }
    }
    return b;
}

} // namespace qms::items
