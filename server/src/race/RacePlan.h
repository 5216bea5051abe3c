#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "protocol/EntryRules.h"
#include "protocol/RaceScripts.h"

// When races run and what kind of race each country puts on. Pure logic.
namespace qms::race {

// World seconds of the race cycle; the server divides them by its time scale.
struct Timing
{
    static constexpr double Period = 120; // one race per country this often
    // The field is drawn when entries close and the race takes bets from then until shortly
    // before the start, so some race is open for betting for most of every cycle.
    static constexpr double EntriesClose = qm::proto::race::EntriesCloseBeforeStart; // before the start: status 1 -> 2, field drawn
    static constexpr double BettingClose = qm::proto::race::BettingClosesBeforeStart; // status 2 -> 3, race decided
    static constexpr double FinishMargin = 3; // after the slowest runner: status 3 -> 4
    static constexpr int SlotsAhead = 6; // races open for entries ahead of the next one
    static constexpr int RunKept = 6; // run races still listed
};

// Race status for a moment, given the race's start and finish (all in ms, real time).
int statusAt(
    int64_t nowMs, int64_t startMs, int64_t finishMs, int64_t entriesCloseMs, int64_t bettingCloseMs);

// Start of slot k of a country (real ms): slots are `periodMs` apart, shifted per country so that
// the countries do not all decide their races in the same tick.
int64_t slotStart(int64_t slot, int64_t periodMs, int64_t countryId);
// The first slot starting after nowMs.
int64_t slotAfter(int64_t nowMs, int64_t periodMs, int64_t countryId);

struct RacePlan
{
    int length = 1600;
    int trackCondition = 2;
    int special1 = 1;
    int special2 = 0;
    int64_t purse = 0;
    int trackStyle = 0;
    int weather = 0;
    int fieldSize = 10;
    int minPed = 0;
    int maxPed = 40;
};

// A new race for a country of class creq (the country's "requirements") whose horses are rated
// minPed..maxPed; the purse goes with the class.
RacePlan planRace(int creq, int minPed, int maxPed, std::mt19937 &rng);
// The country's racecourse name, fixed per country.
std::string trackName(int64_t countryId);

} // namespace qms::race
