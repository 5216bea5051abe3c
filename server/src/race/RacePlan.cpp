/*
 * Turns clock times into race statuses and slot numbers, and a country's class into a randomly
 * drawn race. Nothing is stored between calls: slots are computed from the period and country id,
 * and a plan takes its random choices from the caller's generator in a fixed sequence, so the same
 * seed and arguments give the same race.
 */
#include "race/RacePlan.h"

#include <algorithm>
#include <cmath>

#include "race/RaceEngine.h"

namespace qms::race {

namespace {

// The modulo result follows from the seed alone, whereas std::uniform_int_distribution may differ
// between standard libraries. With n of 1 or less nothing is drawn.
int pick(std::mt19937 &rng, int n)
{
    return n <= 1 ? 0 : int(rng() % uint32_t(n));
}

template <size_t N> int pickFrom(std::mt19937 &rng, const int (&values)[N])
{
    return values[pick(rng, int(N))];
}

// Classes whose races are for Group 3 horses and newborns; the others run the higher groups.
bool juniorClass(int creq)
{
    switch (creq) {
    case 1:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
    case 4:
        return true;
    default:
        return false;
    }
}

} // namespace

// Tested from the latest moment back, so the first match wins. With start 100000, entriesCloseMs
// 60000 and bettingCloseMs 20000, time 39999 gives 1, 40000 gives 2 and 80000 gives 3.
// entriesCloseMs must be the larger of the two, or 2 is never returned.
int statusAt(int64_t nowMs, int64_t startMs, int64_t finishMs, int64_t entriesCloseMs, int64_t bettingCloseMs)
{
    if (nowMs >= finishMs)
        return 4;
    if (nowMs >= startMs - bettingCloseMs)
        return 3;
    if (nowMs >= startMs - entriesCloseMs)
        return 2;
    return 1;
}

int64_t slotStart(int64_t slot, int64_t periodMs, int64_t countryId)
{
    periodMs = std::max<int64_t>(1, periodMs);
    // Country 3 with a period of 120000 ms is shifted by 23757, so its slot 2 starts at 263757.
    const int64_t shift = (std::max<int64_t>(0, countryId) * 7919) % periodMs;
    return slot * periodMs + shift;
}

int64_t slotAfter(int64_t nowMs, int64_t periodMs, int64_t countryId)
{
    periodMs = std::max<int64_t>(1, periodMs);
    const int64_t shift = (std::max<int64_t>(0, countryId) * 7919) % periodMs;
    const int64_t t = nowMs - shift;
    // Division truncates toward zero, so times before the shift are negated first; the check that
    // follows moves on one slot when k starts exactly at nowMs.
    const int64_t k = t >= 0 ? t / periodMs + 1 : -((-t) / periodMs);
    return slotStart(k, periodMs, countryId) > nowMs ? k : k + 1;
}

RacePlan planRace(int creq, int minPed, int maxPed, std::mt19937 &rng)
{
    RacePlan p;
    static const int lengths[] = {1000, 1200, 1400, 1600, 1800, 2000, 2400};
    p.length = pickFrom(rng, lengths);
    // Fast, Good, Dead, Slow, Heavy, Snow by weight.
    static const int going[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6};
    p.trackCondition = pickFrom(rng, going);
    p.trackStyle = p.trackCondition == 6 ? 7 : pick(rng, 7);
    if (p.trackCondition == 6)
        p.weather = 3;
    else if (p.trackCondition >= 4 && pick(rng, 10) < 7)
        p.weather = 1;
    else {
        static const int skies[] = {0, 0, 0, 0, 0, 2, 4, 5};
        p.weather = pickFrom(rng, skies);
    }
    p.fieldSize = 8 + pick(rng, 5);
    p.minPed = std::max(0, minPed);
    p.maxPed = std::max(p.minPed, maxPed);

    double purseScale = 1.0;
    if (creq == 6) {
        static const int undead[] = {Halloween, Zombie, Ghost, Vampire};
        p.special1 = pickFrom(rng, undead);
    } else if (creq == 14) {
        p.special1 = Cup;
    } else if (creq == 15 || creq == 16 || creq == 17) {
        p.special1 = Open;
    } else if (creq >= 18 && creq <= 21) {
        p.special1 = RaceOfEvolution;
    } else if (juniorClass(creq)) {
        p.special1 = pick(rng, 5) < 3 ? Group3 : Newborns;
        if (creq == 4)
            p.special2 = NoWins;
        else if (pick(rng, 2) == 0) {
            static const int second[] = {NoWins, Mares, Geldings, Stallions};
            p.special2 = pickFrom(rng, second);
        }
    } else {
        static const int first[] = {Open, Group1, Group2, Group3, Days4to8, Days9Plus};
        p.special1 = pickFrom(rng, first);
        // Open stays without a second restriction; the others get one a third of the time.
        if (p.special1 != Open && pick(rng, 3) == 0) {
            static const int second[] = {Mares, Geldings, Stallions, NoWins};
            p.special2 = pickFrom(rng, second);
        }
    }
    // Now and then the top classes run a Race of Champions.
    if (creq >= 10 && creq <= 13 && pick(rng, 12) == 0) {
        // Replaces what was chosen above, also for the junior classes 10 and 12.
        p.special1 = RaceOfChampions;
        p.special2 = 0;
        purseScale = 5.0;
    }
    // Purses by class, from a starter's few thousand to millions in the Evo classes, +-20%.
    static const int64_t purses[22]
        = {60'000, 5'000, 30'000, 90'000, 3'000, 60'000, 25'000, 40'000, 20'000, 8'000, 150'000, 250'000,
            500'000, 800'000, 200'000, 0, 30'000, 500'000, 2'000'000, 3'000'000, 5'000'000, 8'000'000};
    const int64_t base = creq >= 0 && creq < 22 ? purses[creq] : 10'000;
    const double spread = 0.8 + 0.1 * pick(rng, 5);
    // Rounded to whole hundreds: class 13 as a champions race at spread 1.2 gives 800,000 * 5 *
    // 1.2 = 4,800,000.
    p.purse = int64_t(std::llround(double(base) * purseScale * spread / 100.0)) * 100;
    return p;
}

std::string trackName(int64_t countryId)
{
    static const char *const first[] = {"Brindle", "Caskwater", "Dunmore", "Felden", "Harrowgate", "Kestrel",
        "Larkspur", "Marrowby", "Oakhollow", "Pellam", "Quarrington", "Redfern", "Saltmarsh", "Thistlewood",
        "Umberley", "Valemont", "Wexley", "Yarrowby", "Ashcombe", "Glimmerford", "Nettlebank", "Ironmere",
        "Copperdale"};
    static const char *const second[]
        = {"Downs", "Park", "Racecourse", "Meadows", "Flats", "Heath", "Fields"};
    const uint64_t id = uint64_t(std::max<int64_t>(0, countryId));
    // Country 25 takes first name 2 and second name (1 + 25) % 7 = 5, Dunmore Heath. Names repeat
    // every 161 ids.
    return std::string(first[id % std::size(first)]) + " "
        + second[(id / std::size(first) + id) % std::size(second)];
}

} // namespace qms::race
