#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "protocol/EntryRules.h"

// The race engine: who may run, how the odds are set and how a race is decided.
// Pure logic: no database, no HTTP, no clock. Every random draw comes from a generator
// seeded by the caller, so a race is reproducible from its seed.
namespace qms::race {

// Restriction codes carried by a race in spec1/spec2 (shared with the client).
using qm::proto::race::Special;
using enum qm::proto::race::Special;

// The restriction's name as the client's tables show it ("Mares"); empty for 0 or unknown codes.
std::string specialName(int special);

// A saddle or horseshoe that still works (not broken), as worn in a race.
struct Gear
{
    int item = 0; // catalogue id, 0 for none
    int level = 1;
};

// A horse as the engine sees it.
struct Runner
{
    int64_t id = 0;
    int64_t owner = 0; // 0: a computer horse
    int gender = 0; // 1 mare, 2 gelding, 3 stallion
    int age = 0; // days
    int group = 3; // 1 is the top group
    int breeding = 0; // pedigree rating
    int strength = 0;
    int endurance = 0;
    std::array<int, 5> cond {}; // Fast, Good, Dead, Slow, Heavy: 3 likes, 1 dislikes
    int wins = 0;
    int boosters = 0;
    int happy = 70;
    int health = 3; // 1 poor, 2 fair, 3 good
    std::array<Gear, 2> gear {}; // saddle, shoes
};

bool meetsSpecial(const Runner &r, int special);
bool meetsRestrictions(const Runner &r, int special1, int special2);
// The first restriction the horse fails (for the refusal text), or 0 when it meets both.
int failedRestriction(const Runner &r, int special1, int special2);

struct RaceSetup
{
    int64_t id = 0;
    int length = 1600; // metres
    int trackCondition = 2; // 1 Fast .. 5 Heavy, 6 Snow
    int special1 = 0;
    int special2 = 0;
    int fieldSize = 0; // runners planned, 0 unknown
};

// The horse's ability score for this race: ratings weighted by distance, preference for the
// going, health, mood, pedigree, boosters and the gear it wears (items/GearEffects.h). Higher is
// better; about 0 to 110.
double abilityScore(const Runner &r, const RaceSetup &race);

// Each runner's chance to win (sums to 1), from the ability scores.
std::vector<double> winChances(const std::vector<Runner> &field, const RaceSetup &race);

struct Odds
{
    double win = 0;
    double place = 0; // pays on 1st or 2nd
    double show = 0; // pays on 1st, 2nd or 3rd
};

// Decimal odds (the multiple of the stake paid back) with the house margin taken off.
std::vector<Odds> oddsFromChances(const std::vector<double> &chances);
// Chance of finishing in the first k places for every runner (k = 2 or 3), by successive
// draws without replacement.
std::vector<double> topChances(const std::vector<double> &chances, int k);

constexpr double HouseMargin = 0.15;
constexpr int ScenarioCount = 36;

struct RunnerResult
{
    double time = 0; // seconds from the start signal, rounded to 0.01
    int scenario = 0; // 0..35
    int fx = 0; // visual effect id
    int place = 0; // 1-based finishing place
};

struct Outcome
{
    std::vector<RunnerResult> runners; // in field (barrier) order
    std::vector<int> order; // field indices, winner first
    double quinella = 0; // dividend per dollar of the winning first-second pair
    double trifecta = 0; // dividend per dollar of the winning first-second-third
};

// Decides the race. The finishing order is drawn from the win chances; times follow the order,
// strictly increasing. Fields of one horse are decided too (no dividends).
Outcome runRace(const std::vector<Runner> &field, const RaceSetup &race, uint32_t seed);

// Dividend of an ordered pair / triple of field indices, from the win chances.
double quinellaDividend(const std::vector<double> &chances, int first, int second);
double trifectaDividend(const std::vector<double> &chances, int first, int second, int third);

// Base time in seconds of a race of this length on this going, before the field's ability.
double baseTime(int length, int trackCondition);

// The visual effect of runners in a race with these restrictions.
int effectFor(const RaceSetup &race, const Runner &r, std::mt19937 &rng);

// Prize money of 1st, 2nd and 3rd from a purse; the three add up to the purse exactly.
std::array<int64_t, 3> splitPurse(int64_t purse);

// Chooses up to `count` computer horses that meet the race's restrictions, preferring pedigree
// ratings within [minPed, maxPed]; never picks one id twice. Returns indices into candidates.
std::vector<int> pickComputerRunners(const std::vector<Runner> &candidates, const RaceSetup &race, int count,
    int minPed, int maxPed, std::mt19937 &rng);

} // namespace qms::race
