#pragma once

#include <memory>

#include <QString>

#include "platform/Json.h"

namespace qm {

// One horse in one race: odds, motion scenario, time, gate and jump offset.
class RunnerRaceData
{
public:
    float odds1 = 0;
    float odds2 = 0;
    float odds3 = 0;
    int boosters = 0;
    int fxID = 0;
    int scenario = 0;
    float totalTime = 0;
    int barrier = 0;
    float jump = 0;

    // Fills this entry from a race card entry under pre; barrier is 1-based.
    // Returns false (leaving the odds alone) when "win", "place" or "show" is missing or malformed.
    bool Create(const QString &pre, const Json &j, int barrier);
};

using RunnerRaceDataPtr = std::shared_ptr<RunnerRaceData>;

} // namespace qm
