#pragma once

#include "art/ArtLibrary.h"

namespace qm {
class RunnerData;
}

namespace qm::art {

// The look of a horse as its record describes it; number is the saddle number to draw (0 none),
// fxID the race effect of the race on the track (0 off the track). Unset colours keep the
// look's defaults, so a half-read record still draws a horse.
RunnerLook lookOf(const RunnerData &runner, int number = 0, int fxID = 0);

// The head portrait of a horse: mares get the mare head, gone horses (dead or set free) the halo.
PortraitLook portraitLookOf(const RunnerData &runner);

} // namespace qm::art
