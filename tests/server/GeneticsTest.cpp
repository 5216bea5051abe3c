/*
 * Checks breeding and name rules as plain functions, without a server or database. Two of the
 * breeding tests run thousands of foals from a seeded generator, hold each one to hard limits and
 * then compare totals with the expected averages and shares. The randomness comes from the Rng
 * passed to breed, so a seed repeats the same run, and an extra draw shifts the foals that follow
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Rng.h"
#include "breeding/Genetics.h"
#include "breeding/HorseNames.h"

using namespace qms::breeding;

namespace {

Parent parent(int breeding, int str, int end, std::array<int, 5> cond, quint32 coat, quint32 mane)
{
    Parent p;
    p.breeding = breeding;
    p.startStrength = str;
    p.startEndurance = end;
    p.cond = cond;
    p.colours = {coat, mane, 0x112233, 0xFFFFFF, 0x445566};
    return p;
}

// The largest difference among the three 8-bit colour channels. Each is cast to int first, because
// an unsigned subtraction would wrap. For 0x8B5A2B and 0xD9CBB3 the differences are 78, 113 and
// 136, so the gap is 136.
int channelGap(quint32 a, quint32 b)
{
    int gap = 0;
    for (int s = 0; s <= 16; s += 8)
        gap = std::max(gap, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return gap;
}

} // namespace

// Thousands of seeded breedings of one pair: every foal inside the documented bounds, the
// averages between the parents', leaps rare but real, genders even without a pill.
TEST(Genetics, FoalsOfOnePairStayInBoundsAndAverageBetweenTheParents)
{
    // The middle of this pair is pedigree 10, strength 32 and endurance 30, which the averages
    // below are measured against.
    const Parent sire = parent(12, 40, 22, {3, 3, 2, 1, 2}, 0x8B5A2B, 0x2B1A0E);
    const Parent dam = parent(8, 24, 38, {3, 1, 2, 1, 3}, 0xD9CBB3, 0xF5F0E6);
    qms::Rng rng(77);
    constexpr int n = 4000;
    double str = 0, end = 0, ped = 0;
    int leaps = 0, mares = 0, parentsCoat = 0, fromParents = 0;
    for (int i = 0; i < n; ++i) {
        const Foal f = breed(sire, dam, rng);
        ASSERT_GE(f.startStrength, std::max(kMinBirthRating, 24 - kRatingSpread));
        ASSERT_LE(f.startStrength, std::min(kMaxBirthRating, 40 + kRatingSpread + kLeapBonus));
        ASSERT_GE(f.startEndurance, 22 - kRatingSpread);
        ASSERT_LE(f.startEndurance, 38 + kRatingSpread + kLeapBonus);
        // The middle of the pair, one below it, or a leap one above the better parent.
        ASSERT_TRUE(f.breeding == 10 || f.breeding == 9 || f.breeding == 13) << f.breeding;
        // 13 is one above the better parent's 12, so the flag and the number must agree.
        ASSERT_EQ(f.leap, f.breeding == 13);
        ASSERT_TRUE(f.gender == 1 || f.gender == 3);
        str += f.startStrength;
        end += f.startEndurance;
        ped += f.breeding;
        leaps += f.leap;
        mares += f.gender == 1;
        // Distance to whichever parent's coat is nearer; up to 10 per channel still counts as
        // inherited.
        const int gap = std::min(channelGap(f.colours[0], sire.colours[0]), channelGap(f.colours[0], dam.colours[0]));
        parentsCoat += gap <= 10;
        for (size_t c = 0; c < 5; ++c)
            fromParents += f.cond[c] == sire.cond[c] || f.cond[c] == dam.cond[c];
        ASSERT_EQ(f.colours[2], dam.colours[2]); // the saddle colours are the dam's
    }
    EXPECT_GT(str / n, 24);
    EXPECT_LT(str / n, 40);
    EXPECT_NEAR(str / n, 32, 1.0);
    EXPECT_NEAR(end / n, 30, 1.0);
    EXPECT_GT(ped / n, 8);
    EXPECT_LT(ped / n, 12);
    EXPECT_GT(leaps, n / 100); // about 4 in 100
    EXPECT_LT(leaps, n * 7 / 100);
    // Half of 4000 is 2000, with 200 allowed either way.
    EXPECT_NEAR(mares, n / 2, n / 20);
    EXPECT_NEAR(parentsCoat, n * 95 / 100, n * 3 / 100); // a coat unlike both parents now and then
    // Five conditions per foal make 20,000 in total, of which more than 18,000 must match a
    // parent.
    EXPECT_GT(fromParents, n * 5 * 90 / 100);
}

TEST(Genetics, RatingsAtTheEdgesAndBirthPills)
{
    qms::Rng rng(5);
    // Parents at the extremes push the results against the limits, where a missing clamp would
    // show.
    const Parent top = parent(31, 59, 59, {2, 2, 2, 2, 2}, 0x111111, 0x222222);
    const Parent low = parent(0, 10, 10, {2, 2, 2, 2, 2}, 0x333333, 0x444444);
    int pillMares = 0, pillStallions = 0;
    for (int i = 0; i < 2000; ++i) {
        // The last argument is the pill: 1 favours mares and 2 stallions.
        const Foal f = breed(top, top, rng, 1);
        EXPECT_GE(f.breeding, 30);
        EXPECT_LE(f.breeding, kMaxPedigree); // no leap past the top
        EXPECT_LE(f.startStrength, kMaxBirthRating);
        pillMares += f.gender == 1;
        const Foal g = breed(low, low, rng, 2);
        EXPECT_LE(g.breeding, 1); // 0, or a rare leap to 1
        EXPECT_GE(g.startEndurance, kMinBirthRating);
        pillStallions += g.gender == 3;
    }
    // 80 % of 2000 foals is 1600.
    EXPECT_NEAR(pillMares, 1600, 100); // 80 %
    EXPECT_NEAR(pillStallions, 1600, 100);
}

TEST(Genetics, SameSeedSameFoal)
{
    const Parent a = parent(5, 30, 30, {3, 2, 2, 2, 1}, 0x8B5A2B, 0x2B1A0E);
    const Parent b = parent(6, 28, 33, {2, 2, 3, 2, 2}, 0xA0522D, 0x3B1F0E);
    // Each generator serves one side of the comparison, so both make the same draws in step.
    qms::Rng r1(9), r2(9);
    for (int i = 0; i < 50; ++i) {
        const Foal x = breed(a, b, r1), y = breed(a, b, r2);
        EXPECT_EQ(x.breeding, y.breeding);
        EXPECT_EQ(x.startStrength, y.startStrength);
        EXPECT_EQ(x.colours, y.colours);
        EXPECT_EQ(x.cond, y.cond);
    }
}

TEST(HorseNames, RulesTable)
{
    struct Case
    {
        const char *raw;
        bool ok;
    };
    // Length is limited at both ends: "Abc" passes and "Ab" does not, while "Twenty Characters 12"
    // has exactly 20 characters and passes, and "Twenty One Characters" has 21 and fails.
    const Case cases[] = {
        {"Moon Dancer", true},
        {"  Moon   Dancer  ", true}, // tidied to "Moon Dancer"
        {"O'Malley's Pride", true},
        {"St. Clair-Jones 2", true},
        {"Élan Vital", true},
        {"Abc", true},
        {"Ab", false},
        {"", false},
        {"   ", false},
        {"Twenty One Characters", false},
        {"Twenty Characters 12", true},
        {"Bad!Name", false},
        {"<b>Bold</b>", false},
        {"9 Lives", false},
        {"-Dash", false},
        {"Unnamed", false},
        {"reserved", false},
        {"QUELLMARE", false},
        {"Ночной Ветер", false}, // letters outside the Latin alphabets
    };
    for (const Case &c : cases) {
        // Names are tidied before they are judged, so extra spaces alone do not get one refused.
        // An empty problem text means the name is accepted.
        const QString name = tidyName(QString::fromUtf8(c.raw));
        EXPECT_EQ(nameProblem(name).isEmpty(), c.ok) << c.raw << " -> " << nameProblem(name).toStdString();
    }
    EXPECT_EQ(tidyName(QStringLiteral("  Moon \t  Dancer ")), QStringLiteral("Moon Dancer"));
}
