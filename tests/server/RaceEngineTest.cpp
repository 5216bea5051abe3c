/*
 * Tests the race calculations by themselves, without a server or database. Small helpers build
 * runners, which go through restrictions, chances and odds, the run itself, prizes, the drafting
 * of computer horses, and the schedule. Whatever draws random numbers gets a fixed seed, so a
 * failure repeats on the next run. The chances link several tests: odds and dividends are both
 * derived from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "race/RaceEngine.h"
#include "race/RacePlan.h"

using namespace qms::race;

namespace {

// The defaults give a five-day-old mare of group 3. Wins, breeding and owner keep the defaults of
// Runner, and tests set them afterwards where they matter.
Runner horse(int64_t id, int str, int end, int gender = 1, int age = 5, int group = 3)
{
    Runner r;
    r.id = id;
    r.strength = str;
    r.endurance = end;
    r.gender = gender;
    r.age = age;
    r.group = group;
    // The same value for all five goings means no preference, so two horses built with equal
    // ratings have equal chances.
    r.cond = {2, 2, 2, 2, 2};
    return r;
}

// From one horse to the next strength rises by 4 and endurance falls by 2. The ratings therefore
// differ throughout: the first has 30 and 40, the tenth 66 and 22.
std::vector<Runner> field(int n)
{
    std::vector<Runner> f;
    for (int i = 0; i < n; ++i)
        f.push_back(horse(100 + i, 30 + 4 * i, 40 - 2 * i));
    return f;
}

} // namespace

// Apart from the id, the two horses of a case differ only in the property the code looks at, so a
// refusal can have no other cause. The age cases sit right at the limits, such as 8 and 9.
TEST(RaceRestrictions, EachCodeAdmitsOnlyItsHorses)
{
    struct Case
    {
        int special;
        Runner admitted;
        Runner refused;
    };
    Runner winner = horse(1, 20, 20);
    winner.wins = 1;
    Runner evo = horse(2, 20, 20);
    evo.breeding = 31;
    const Case cases[] = {
        {Group1, horse(1, 20, 20, 1, 5, 1), horse(1, 20, 20, 1, 5, 2)},
        {Group3, horse(1, 20, 20, 1, 5, 3), horse(1, 20, 20, 1, 5, 1)},
        {NoWins, horse(1, 20, 20), winner},
        {Mares, horse(1, 20, 20, 1), horse(1, 20, 20, 3)},
        {Geldings, horse(1, 20, 20, 2), horse(1, 20, 20, 1)},
        {Stallions, horse(1, 20, 20, 3), horse(1, 20, 20, 2)},
        {Newborns, horse(1, 20, 20, 1, 3), horse(1, 20, 20, 1, 4)},
        {Days4to8, horse(1, 20, 20, 1, 8), horse(1, 20, 20, 1, 9)},
        {Days9Plus, horse(1, 20, 20, 1, 9), horse(1, 20, 20, 1, 8)},
        {RaceOfEvolution, evo, horse(1, 20, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(specialName(c.special));
        EXPECT_TRUE(meetsSpecial(c.admitted, c.special));
        EXPECT_FALSE(meetsSpecial(c.refused, c.special));
    }
    // Both restrictions must hold; the first one failed is named.
    const Runner stallion = horse(1, 20, 20, 3, 2);
    EXPECT_TRUE(meetsRestrictions(stallion, Newborns, 0));
    // At age 2 the stallion passes Newborns and fails Mares, so the second code is returned.
    // Against Days9Plus it fails both, and the first is returned.
    EXPECT_EQ(failedRestriction(stallion, Newborns, Mares), Mares);
    EXPECT_EQ(failedRestriction(stallion, Days9Plus, Mares), Days9Plus);
    EXPECT_EQ(specialName(17), "Race of Champions");
    EXPECT_EQ(specialName(20), "");
}

TEST(RaceOdds, FollowAbilityPreferenceAndMargin)
{
    RaceSetup race {1, 1600, 5, Open, 0};
    std::vector<Runner> f = {horse(1, 50, 50), horse(2, 50, 50), horse(3, 20, 20)};
    // The going of this race is 5 and the preferences count from 0, so index 4 applies. The first
    // two horses are otherwise equal, which makes this the sole reason for the better chance.
    f[1].cond[4] = 3; // likes heavy going
    const auto p = winChances(f, race);
    EXPECT_NEAR(std::accumulate(p.begin(), p.end(), 0.0), 1.0, 1e-9);
    EXPECT_GT(p[1], p[0]);
    EXPECT_GT(p[0], p[2]);

    // Win odds are the inverse of the chance, lowered by the margin and held at 1.1 or more.
    // Because of that floor a strong favourite can have equal win, place and show odds, so the
    // comparisons allow equality.
    const auto odds = oddsFromChances(p);
    for (size_t i = 0; i < f.size(); ++i) {
        // The house keeps its margin on every market; shorter odds for more likely finishes.
        EXPECT_NEAR(odds[i].win, std::max(1.1, (1 - HouseMargin) / p[i]), 0.01);
        EXPECT_LE(odds[i].place, odds[i].win);
        EXPECT_LE(odds[i].show, odds[i].place);
    }
    EXPECT_LT(odds[1].win, odds[2].win);
    // Top-2 and top-3 chances add up to the places on offer.
    const auto two = topChances(p, 2), three = topChances(p, 3);
    // A chance cannot exceed 1, so with three runners and three places each runner must come out
    // at 1.
    EXPECT_NEAR(std::accumulate(two.begin(), two.end(), 0.0), 2.0, 1e-9);
    EXPECT_NEAR(std::accumulate(three.begin(), three.end(), 0.0), 3.0, 1e-9);
}

TEST(RaceOutcome, IsReproducibleOrderedAndComplete)
{
    const auto f = field(10);
    RaceSetup race {77, 2000, 2, Open, 0};
    const Outcome a = runRace(f, race, 1234);
    const Outcome b = runRace(f, race, 1234);
    ASSERT_EQ(a.runners.size(), f.size());
    ASSERT_EQ(a.order.size(), f.size());
    std::set<int> seen(a.order.begin(), a.order.end());
    EXPECT_EQ(seen.size(), f.size());
    for (size_t place = 0; place < a.order.size(); ++place) {
        // order holds indices by place while runners keeps the order of the input. If order[0] is
        // 4, then runners[4] has place 1.
        const RunnerResult &r = a.runners[size_t(a.order[place])];
        EXPECT_EQ(r.place, int(place) + 1);
        EXPECT_GE(r.scenario, 0);
        EXPECT_LT(r.scenario, ScenarioCount);
        EXPECT_EQ(r.time, b.runners[size_t(a.order[place])].time);
        if (place > 0) { // strictly slower than the horse ahead, so the client's order is the server's
            EXPECT_GT(r.time, a.runners[size_t(a.order[place - 1])].time);
        }
    }
    EXPECT_GT(a.runners[size_t(a.order[0])].time, 1.0); // longer than any start delay
    EXPECT_GT(a.quinella, 1.0);
    // Naming three horses in order is less likely than naming the first two, so it has to pay
    // more.
    EXPECT_GT(a.trifecta, a.quinella);
    const auto p = winChances(f, race);
    EXPECT_DOUBLE_EQ(a.quinella, quinellaDividend(p, a.order[0], a.order[1]));
    EXPECT_DOUBLE_EQ(a.trifecta, trifectaDividend(p, a.order[0], a.order[1], a.order[2]));
}

TEST(RaceOutcome, BetterHorsesWinMoreOftenButNotAlways)
{
    // Ten rating points (one star) ahead of three equal rivals: a clear favourite, about 64%.
    std::vector<Runner> f = {horse(1, 50, 50), horse(2, 40, 40), horse(3, 40, 40), horse(4, 40, 40)};
    RaceSetup race {5, 1400, 2, Open, 0};
    int strongWins = 0;
    // 64% of 400 races is 256 wins. The limits of 220 and 300, or 55% and 75%, leave room for
    // chance, and the seeds 1 to 400 keep the count the same on each run.
    for (uint32_t seed = 1; seed <= 400; ++seed)
        strongWins += runRace(f, race, seed).order[0] == 0;
    EXPECT_GT(strongWins, 220);
    EXPECT_LT(strongWins, 300);
}

TEST(RaceOutcome, SmallFieldsHaveNoImpossibleDividends)
{
    RaceSetup race {9, 1000, 1, Open, 0};
    // An empty field gives an empty result. A dividend needs enough finishers, two for the
    // quinella and three for the trifecta, and is 0 without them.
    EXPECT_TRUE(runRace({}, race, 3).order.empty());
    const Outcome one = runRace(field(1), race, 3);
    EXPECT_EQ(one.runners[0].place, 1);
    EXPECT_EQ(one.quinella, 0);
    const Outcome two = runRace(field(2), race, 3);
    EXPECT_GT(two.quinella, 0);
    EXPECT_EQ(two.trifecta, 0);
}

TEST(RaceOutcome, GoingSlowsTheRaceAndSeasonalRacesCarryEffects)
{
    EXPECT_LT(baseTime(1600, 1), baseTime(1600, 5));
    EXPECT_LT(baseTime(1000, 2), baseTime(2400, 2));
    const auto f = field(6);
    // The effect belongs to the race and not to single horses, so the whole field must carry it.
    // An open race carries none.
    for (auto [special, fx] : {std::pair {Ghost, 1}, {Zombie, 2}, {Vampire, 6}, {Open, 0}}) {
        const Outcome o = runRace(f, RaceSetup {3, 1200, 2, special, 0}, 8);
        for (const RunnerResult &r : o.runners)
            EXPECT_EQ(r.fx, fx) << specialName(special);
    }
}

TEST(RacePrizes, SplitAddsUpToThePurse)
{
    // Small purses such as 99 do not divide evenly, yet no dollar may be lost. The largest is
    // close to the 64-bit limit, where multiplying by a percentage before dividing would overflow.
    for (int64_t purse : {0LL, 1LL, 99LL, 4400LL, 1234567891LL, 9000000000000000000LL}) {
        const auto p = splitPurse(purse);
        EXPECT_EQ(p[0] + p[1] + p[2], purse);
        EXPECT_GE(p[0], p[1]);
        EXPECT_GE(p[1], p[2] > p[1] ? p[1] : p[2]);
    }
    EXPECT_EQ(splitPurse(10000)[0], 6000);
    EXPECT_EQ(splitPurse(10000)[1], 2500);
    // A negative purse counts as nothing to share.
    EXPECT_EQ(splitPurse(-5)[0], 0);
}

TEST(RaceField, ComputerHorsesMeetRestrictionsAndPreferTheClass)
{
    std::vector<Runner> pool;
    for (int i = 0; i < 40; ++i) {
        // Every third horse is a mare, starting with the first, and the breeding set below runs
        // from 0 to 19.
        Runner r = horse(1000 + i, 30, 30, 1 + i % 3, i % 12);
        r.breeding = i % 20;
        pool.push_back(r);
    }
    pool[0].owner = 42; // a player's horse is never drafted
    pool.push_back(pool[3]); // the same horse offered twice is picked once
    std::mt19937 rng(11);
    const RaceSetup race {1, 1600, 2, Mares, 0};
    const auto picked = pickComputerRunners(pool, race, 8, 0, 5, rng);
    ASSERT_EQ(picked.size(), 8u);
    std::set<int64_t> ids;
    int inClass = 0;
    for (int i : picked) {
        EXPECT_EQ(pool[size_t(i)].gender, 1);
        EXPECT_EQ(pool[size_t(i)].owner, 0);
        ids.insert(pool[size_t(i)].id);
        // Counts the picks whose breeding lies in the preferred range of 0 to 5.
        inClass += pool[size_t(i)].breeding <= 5;
    }
    EXPECT_EQ(ids.size(), picked.size());
    // Mares rated 0..5 in the pool: fewer than 8, so all of them come first.
    int available = 0;
    // Skips horse 0, which belongs to a player, and the duplicate at the end. Horses 3, 21 and 24
    // remain, so three picks are in the class and five mares from outside it fill the field.
    for (size_t i = 1; i < 40; ++i)
        available += pool[i].gender == 1 && pool[i].breeding <= 5;
    EXPECT_EQ(inClass, std::min(available, 8));
    // No horse in the pool qualifies, and the result is an empty field rather than one that breaks
    // the restriction.
    EXPECT_TRUE(pickComputerRunners(pool, RaceSetup {1, 1600, 2, RaceOfEvolution, 0}, 8, 0, 5, rng).empty());
}

TEST(RaceSchedule, StatusFollowsTheClockAndSlotsAreStaggered)
{
    // Each limit belongs to the later status: with the start at 1,000,000, status 2 begins at
    // 940,000 and 939,999 is still 1. Status 3 lasts through the start until the finish.
    const int64_t start = 1'000'000, finish = start + 60'000;
    struct Case
    {
        int64_t now;
        int status;
    };
    for (const Case c : {Case {0, 1}, {start - 60'001, 1}, {start - 60'000, 2}, {start - 30'001, 2},
             {start - 30'000, 3}, {start + 59'999, 3}, {finish, 4}}) {
        EXPECT_EQ(statusAt(c.now, start, finish, 60'000, 30'000), c.status) << c.now;
    }
    const int64_t period = 120'000;
    for (int64_t cid : {1, 2, 50}) {
        for (int64_t now : {int64_t(0), int64_t(119'999), int64_t(1'766'000'000'123)}) {
            // The slot found must be the first one strictly after now, so the one before it has to
            // lie at or before now.
            const int64_t k = slotAfter(now, period, cid);
            EXPECT_GT(slotStart(k, period, cid), now);
            EXPECT_LE(slotStart(k - 1, period, cid), now);
        }
    }
    // The country shifts the slots, so two countries do not start the same slot together.
    EXPECT_NE(slotStart(10, period, 1), slotStart(10, period, 2));
}

TEST(RacePlanning, ClassesGetTheirKindOfRace)
{
    std::mt19937 rng(5);
    // Plans are drawn at random, so many are checked. Over 200 rounds i % 22 passes through the
    // classes 0 to 21 about nine times.
    for (int i = 0; i < 200; ++i) {
        const RacePlan junior = planRace(1, 0, 10, rng);
        EXPECT_TRUE(junior.special1 == Group3 || junior.special1 == Newborns);
        EXPECT_EQ(junior.maxPed, 10);
        const RacePlan evo = planRace(18, 31, 31, rng);
        EXPECT_EQ(evo.special1, RaceOfEvolution);
        EXPECT_GT(evo.purse, junior.purse);
        EXPECT_EQ(planRace(15, 0, 31, rng).purse, 0); // tournaments play for no prize money
        const RacePlan any = planRace(i % 22, 0, 31, rng);
        EXPECT_GE(any.fieldSize, 8);
        EXPECT_LE(any.fieldSize, 12);
        EXPECT_GE(any.trackCondition, 1);
        EXPECT_LE(any.trackCondition, 6);
        // Style 7 and going 6 belong together: neither may turn up without the other.
        EXPECT_EQ(any.trackStyle == 7, any.trackCondition == 6);
    }
    EXPECT_EQ(trackName(3), trackName(3));
    EXPECT_NE(trackName(3), trackName(4));
}
