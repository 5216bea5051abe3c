/*
 * Turns runners into a decided race: ability scores become win chances, and the same chances set
 * the odds, draw the finishing order and price the quinella and trifecta. runRace draws the order
 * first and fits the times to it, so a time never decides a place. Nothing is kept between calls
 * except in the generator that is passed along, which each draw moves on. The number and order of
 * draws are therefore part of the result: adding or moving one changes what a seed gives.
 */
#include "race/RaceEngine.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "items/GearEffects.h"

namespace qms::race {

namespace {

// Uniform in [0, 1) from exactly one 32-bit draw, the same on every standard library.
double unit(std::mt19937 &rng)
{
    return double(rng()) / 4294967296.0;
}

// For n = 4 a unit of 0.80 gives int(3.2) = 3. An n of 1 or less returns 0 without drawing, so the
// generator does not move.
int below(std::mt19937 &rng, int n)
{
    return n <= 1 ? 0 : std::min(n - 1, int(unit(rng) * n));
}

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Ratings below 10 are on the newborn word scale (1 Poor .. 5 Supreme).
double scaledRating(int v)
{
    return v < 10 ? std::max(0, v) * 2.0 : double(v);
}

// Chance that `i` is drawn next when `taken` are already out (successive draws without
// replacement, each in proportion to the win chances).
double nextChance(const std::vector<double> &p, int i, double takenMass)
{
    // With chances 0.5, 0.3 and 0.2 and the first runner out, the second is next with 0.3 / 0.5 =
    // 0.6.
    const double rest = 1.0 - takenMass;
    return rest > 1e-12 ? p[size_t(i)] / rest : 0.0;
}

} // namespace

std::string specialName(int special)
{
    static const char *const names[] = {"", "Open", "Group 1", "Group 2", "Group 3", "No Wins", "Mares",
        "Geldings", "Stallions", "Newborns", "4-8 Days", "9+ Days", "Cup", "Halloween", "Zombie", "Ghost",
        "Vampire", "Race of Champions", "Race of Evolution", "Holiday Special"};
    if (special < 0 || special >= int(std::size(names)))
        return {};
    return names[special];
}

namespace {
qm::proto::race::Entrant entrant(const Runner &r)
{
    return {r.gender, r.age, r.group, r.wins, r.breeding};
}
} // namespace

bool meetsSpecial(const Runner &r, int special)
{
    return qm::proto::race::meetsSpecial(entrant(r), special);
}

int failedRestriction(const Runner &r, int special1, int special2)
{
    return qm::proto::race::failedRestriction(entrant(r), special1, special2);
}

bool meetsRestrictions(const Runner &r, int special1, int special2)
{
    return failedRestriction(r, special1, special2) == 0;
}

double abilityScore(const Runner &r, const RaceSetup &race)
{
    // Longer races lean on endurance, sprints on strength.
    const double d = std::clamp((race.length - 1000) / 1400.0, 0.0, 1.0);
    // Endurance weighs 0.35 up to 1000 m, 0.5 at 1700 m and 0.65 from 2400 m; strength gets the
    // rest.
    const double we = 0.35 + 0.3 * d;
    const items::GearBonus gear = items::gearBonus(r, race);
    double s = (scaledRating(r.strength) + gear.strength) * (1.0 - we) + (scaledRating(r.endurance) + gear.endurance) * we
        + gear.flat;

    int tc = race.trackCondition;
    if (tc == 6)
        tc = 5; // snow runs like heavy going
    // cond starts at Fast, so going 1 reads index 0. A going outside 1..6 leaves the score as it
    // is.
    if (tc >= 1 && tc <= 5) {
        const int pref = r.cond[size_t(tc - 1)];
        if (pref == 3)
            s += 6;
        else if (pref == 1)
            s -= 6;
    }
    if (r.health == 1)
        s -= 8;
    else if (r.health == 2)
        s -= 3;
    s += (std::clamp(r.happy, 0, 100) - 70) / 10.0;
    if (r.boosters > 0)
        s += 5;
    s += 0.25 * std::clamp(r.breeding, 0, 40);
    return std::max(0.0, s);
}

std::vector<double> winChances(const std::vector<Runner> &field, const RaceSetup &race)
{
    std::vector<double> p(field.size());
    if (field.empty())
        return p;
    std::vector<double> s(field.size());
    for (size_t i = 0; i < field.size(); ++i)
        s[i] = abilityScore(field[i], race);
    const double top = *std::max_element(s.begin(), s.end());
    double sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Measuring from the top score gives the best runner exp(0) = 1, so the sum is at least 1
        // and large scores cannot overflow. Scores of 60 and 54 weigh 1 and 0.37, giving chances
        // of about 0.73 and 0.27.
        p[i] = std::exp((s[i] - top) / 6.0);
        sum += p[i];
    }
    for (double &v : p)
        v /= sum;
    return p;
}

std::vector<double> topChances(const std::vector<double> &p, int k)
{
    const int n = int(p.size());
    std::vector<double> out(p.size(), 0.0);
    for (int i = 0; i < n; ++i) {
        double c = p[size_t(i)];
        if (k >= 2) {
            for (int a = 0; a < n; ++a) {
                if (a == i)
                    continue;
                const double pa = p[size_t(a)];
                // Adds the case where a wins and i comes second. With chances 0.5, 0.3 and 0.2,
                // the last runner's top two is 0.2 + 0.5 x 0.4 + 0.3 x 0.2/0.7, about 0.49.
                c += pa * nextChance(p, i, pa);
                if (k >= 3) {
                    for (int b = 0; b < n; ++b) {
                        if (b == i || b == a)
                            continue;
                        c += pa * nextChance(p, b, pa) * nextChance(p, i, pa + p[size_t(b)]);
                    }
                }
            }
        }
        out[size_t(i)] = std::min(1.0, c);
    }
    return out;
}

std::vector<Odds> oddsFromChances(const std::vector<double> &chances)
{
    const auto two = topChances(chances, 2);
    const auto three = topChances(chances, 3);
    // A chance of 0.25 is priced 0.85 / 0.25 = 3.40. At 0.9 the price would be 0.94, less than the
    // stake, so the floor lifts it.
    auto price = [](double chance, double floor) {
        if (chance <= 1e-9)
            return 999.0;
        return std::clamp(round2((1.0 - HouseMargin) / chance), floor, 999.0);
    };
    std::vector<Odds> out(chances.size());
    for (size_t i = 0; i < chances.size(); ++i) {
        out[i].win = price(chances[i], 1.1);
        out[i].place = price(two[i], 1.05);
        out[i].show = price(three[i], 1.02);
    }
    return out;
}

double quinellaDividend(const std::vector<double> &p, int first, int second)
{
    const double pf = p[size_t(first)];
    // The order counts: a 0.5 runner ahead of a 0.3 runner has chance 0.5 x 0.6 = 0.3 and a
    // dividend of 2.83.
    const double chance = pf * nextChance(p, second, pf);
    if (chance <= 1e-12)
        return 0;
    return std::clamp(round2((1.0 - HouseMargin) / chance), 1.0, 1e6);
}

double trifectaDividend(const std::vector<double> &p, int first, int second, int third)
{
    const double pf = p[size_t(first)];
    const double ps = p[size_t(second)];
    const double chance = pf * nextChance(p, second, pf) * nextChance(p, third, pf + ps);
    if (chance <= 1e-12)
        return 0;
    return std::clamp(round2((1.0 - HouseMargin) / chance), 1.0, 1e6);
}

double baseTime(int length, int trackCondition)
{
    static const double going[] = {1.0, 0.97, 1.0, 1.02, 1.05, 1.08, 1.1};
    // Index 0 serves any unknown going. 1600 m takes 20 + 32 = 52 s on Good (2) and 52 x 1.08 =
    // 56.16 s on Heavy (5).
    const int tc = (trackCondition >= 1 && trackCondition <= 6) ? trackCondition : 0;
    return (20.0 + std::clamp(length, 200, 5000) / 50.0) * going[tc];
}

// The first match wins, so Ghost beats Zombie when a race carries both. Only the Halloween case
// draws from rng, once per runner.
int effectFor(const RaceSetup &race, const Runner &r, std::mt19937 &rng)
{
    auto has = [&](int s) { return race.special1 == s || race.special2 == s; };
    if (has(Ghost))
        return 1;
    if (has(Zombie))
        return 2;
    if (has(Vampire))
        return 6;
    if (has(Halloween)) {
        static const int undead[] = {1, 2, 5, 6};
        return undead[below(rng, 4)];
    }
    if (has(HolidaySpecial))
        return 7;
    if (has(RaceOfChampions))
        return 3;
    if (has(RaceOfEvolution) || r.breeding >= 31)
        return 4;
    return 0;
}

Outcome runRace(const std::vector<Runner> &field, const RaceSetup &race, uint32_t seed)
{
    Outcome out;
    const int n = int(field.size());
    out.runners.resize(field.size());
    if (n == 0)
        return out;
    std::mt19937 rng(seed);
    const auto p = winChances(field, race);

    // Finishing order: successive draws without replacement in proportion to the chances.
    std::vector<int> left(static_cast<size_t>(n));
    std::iota(left.begin(), left.end(), 0);
    while (!left.empty()) {
        double mass = 0;
        for (int i : left)
            mass += p[size_t(i)];
        double u = unit(rng) * mass;
        // Rounding can leave u at or above 0 after the last subtraction; the last runner left is
        // then taken. With chances 0.5, 0.3 and 0.2 and u = 0.6, the second runner brings it below
        // 0 and is picked.
        size_t pick = left.size() - 1;
        for (size_t j = 0; j < left.size(); ++j) {
            u -= p[size_t(left[j])];
            if (u < 0) {
                pick = j;
                break;
            }
        }
        out.order.push_back(left[pick]);
        left.erase(left.begin() + long(pick));
    }

    // Times follow the order: the winner's from the going and its ability, then gaps.
    std::vector<double> score(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        score[size_t(i)] = abilityScore(field[size_t(i)], race);
    // Each ability point above 50 takes 0.04 s off, and the draw moves the time by up to half a
    // second either way.
    double t = baseTime(race.length, race.trackCondition) - (score[size_t(out.order[0])] - 50.0) * 0.04
        + (unit(rng) - 0.5);
    t = std::max(5.0, round2(t));
    for (int place = 0; place < n; ++place) {
        const int i = out.order[size_t(place)];
        if (place > 0) {
            const int ahead = out.order[size_t(place - 1)];
            // Being outscored by the runner ahead widens the gap by 0.01 s a point; finishing
            // behind a weaker runner does not narrow it.
            const double gap
                = 0.05 + unit(rng) * 0.8 + std::max(0.0, score[size_t(ahead)] - score[size_t(i)]) * 0.01;
            t = std::max(t + 0.01, round2(t + gap));
        }
        RunnerResult &rr = out.runners[size_t(i)];
        rr.time = t;
        rr.place = place + 1;
    }
    // Drawn in field order after the order and times are settled, so these draws cannot affect
    // either.
    for (int i = 0; i < n; ++i) {
        out.runners[size_t(i)].scenario = below(rng, ScenarioCount);
        out.runners[size_t(i)].fx = effectFor(race, field[size_t(i)], rng);
    }
    if (n >= 2)
        out.quinella = quinellaDividend(p, out.order[0], out.order[1]);
    if (n >= 3)
        out.trifecta = trifectaDividend(p, out.order[0], out.order[1], out.order[2]);
    return out;
}

std::array<int64_t, 3> splitPurse(int64_t purse)
{
    purse = std::max<int64_t>(0, purse);
    // Dividing before multiplying keeps huge purses from overflowing. For 1250, first gets 12 x 60
    // + 50 x 60 / 100 = 750, second 300 + 12 = 312, and third the remaining 188, including what
    // rounding dropped.
    const int64_t first = purse / 100 * 60 + purse % 100 * 60 / 100;
    const int64_t second = purse / 100 * 25 + purse % 100 * 25 / 100;
    return {first, second, purse - first - second};
}

std::vector<int> pickComputerRunners(const std::vector<Runner> &candidates, const RaceSetup &race, int count,
    int minPed, int maxPed, std::mt19937 &rng)
{
    std::vector<int> preferred, others;
    for (int i = 0; i < int(candidates.size()); ++i) {
        const Runner &c = candidates[size_t(i)];
        if (c.owner != 0 || !meetsRestrictions(c, race.special1, race.special2))
            continue;
        (c.breeding >= minPed && c.breeding <= maxPed ? preferred : others).push_back(i);
    }
    auto shuffle = [&](std::vector<int> &v) {
        for (int i = int(v.size()) - 1; i > 0; --i)
            std::swap(v[size_t(i)], v[size_t(below(rng, i + 1))]);
    };
    shuffle(preferred);
    shuffle(others);
    std::vector<int> out;
    std::vector<int64_t> ids;
    // The others only fill places that the preferred left open. If both pools run out, the result
    // is shorter than count.
    for (const auto *pool : {&preferred, &others}) {
        for (int i : *pool) {
            if (int(out.size()) >= count)
                return out;
            const int64_t id = candidates[size_t(i)].id;
            if (std::find(ids.begin(), ids.end(), id) != ids.end())
                continue;
            ids.push_back(id);
            out.push_back(i);
        }
    }
    return out;
}

} // namespace qms::race
