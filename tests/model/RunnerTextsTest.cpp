/*
 * Pins the exact texts and prices that a RunnerData derives from its own fields. The tests set
 * fields directly on a local object, without JSON or cache, then compare whole strings, so colour
 * tags, blanks and line ends count too. Where a status contains a formatted price or time, the
 * expected text is built with the same Utils helper, so the test fixes the wording around it.
 */
#include "ModelFixture.h"

#include <cmath>

#include "util/Utils.h"

using namespace qm;

TEST(RunnerTexts, Ratings)
{
    RunnerData h;
    struct Case
    {
        int rating;
        int boosters;
        QString shown;       // GetRating(rating, true)
        QString hidden;      // GetRating(rating, false)
        QString long_;
    };
    const QString star = "<sprite name=star>";
    // From 10 up the tens are shown with a star, so 35 gives 3, and two boosters raise that to 4
    // unless boosts are hidden. The ratings 1 and 5 map to words, and Poor stays Poor with
    // boosters; 7, 0 and -3 have no word and give N/A.
    const Case cases[] = {
        {35, 0, "3" + star, "3" + star, "3" + star},
        {35, 2, "<color=#770000>4</color>" + star, "3" + star, "<color=#770000>4</color>" + star + " (boosted)"},
        {10, 0, "1" + star, "1" + star, "1" + star},
        {7, 0, "N/A", "N/A", "N/A"},
        {0, 0, "N/A", "N/A", "N/A"},
        {-3, 0, "N/A", "N/A", "N/A"},
        {1, 3, "Poor", "Poor", "Poor"},
        {5, 0, "Supreme", "Supreme", "Supreme"},
    };
    for (const Case &c : cases) {
        h.boosters = c.boosters;
        EXPECT_EQ(h.GetRating(c.rating, true), c.shown) << c.rating;
        EXPECT_EQ(h.GetRating(c.rating, false), c.hidden) << c.rating;
        EXPECT_EQ(h.GetRatingLong(c.rating), c.long_) << c.rating;
    }
}

TEST(RunnerTexts, Preferences)
{
    RunnerData h;
    EXPECT_EQ(h.GetPrefs(), "No Preference");
    EXPECT_EQ(h.GetPrefsShort(), "Likes: None Dislikes: None ");
    // A 3 is a liking, a 1 a dislike, and 0 and 2 print nothing.
    h.cond1 = 3;
    h.cond5 = 1;
    EXPECT_EQ(h.GetPrefs(), "<color=#005500>+Fast </color><color=#990000>-Heavy </color>");
    EXPECT_EQ(h.GetPrefsShort(), "Likes: F Dislikes: H");
    h.cond5 = 2;   // neutral
    h.cond3 = 3;
    EXPECT_EQ(h.GetPrefs(), "<color=#005500>+Fast +Dead </color>");
    EXPECT_EQ(h.GetPrefsShort(), "Likes: FD Dislikes: None ");
}

TEST(RunnerTexts, Effects)
{
    RunnerData h;
    EXPECT_EQ(h.ShowEffects(), "None");
    EXPECT_EQ(h.ShowShortEffects("\n"), "");

    auto shoe = std::make_shared<ItemData>();
    shoe->itemType = ItemData::Shoe;
    shoe->itemID = 101;
    auto treat = std::make_shared<ItemData>();
    treat->itemType = ItemData::Treat;
    treat->itemID = 151;
    treat->treatLeft = 4;
    h.equipped = {shoe, treat};
    h.boosters = 2;
    h.nextBirth = 2;
    // The long text ends each entry with a line break; the short one puts its separator between
    // entries and leaves out treats and boosters.
    EXPECT_EQ(h.ShowEffects(), "Horseshoe (+Endurance)\nCarrot (4 trainings left)\nBoosted (2 races)\nStallion Birth Pill\n");
    EXPECT_EQ(h.ShowShortEffects("\n"), "Horseshoe (+Endurance)\nS Birth Pill");
    h.nextBirth = 1;
    EXPECT_EQ(h.ShowShortEffects("|"), "Horseshoe (+Endurance)|M Birth Pill");
}

TEST(RunnerTexts, Status)
{
    struct Case
    {
        int alive, stud, studFarm;
        int64_t enteredIn;
        QString full, brief;
    };
    const QString price = Utils::ShortNumber(25000);
    // Order decides when several fields apply: alive 0 and 3 win over the race entry, and the race
    // entry wins over stud 3. A studFarm of 90 reaches the time helper as 5400, which is 90 * 60.
    const Case cases[] = {
        {0, 0, 0, 5, "In Tarrow Heaven", "In Tarrow Heaven"},
        {2, 0, 0, 0, "Set Free", "Set Free"},
        {3, 0, 0, 5, "For Sale " + price, "For Sale"},   // for sale wins over a race entry
        {4, 0, 0, 0, "Frozen", "Frozen"},
        {5, 0, 0, 0, "Sold", "Sold"},
        {1, 3, 0, 5, "Race #321", "Race #321"},
        {1, 3, 0, 0, "For Sale " + price, "For Sale"},
        {1, 2, 0, 0, "Out For Private Stud", "Private Stud"},
        {7, 1, 0, 0, "Out For Stud", "Studded"},
        {1, 0, 90, 0, "At Stud Farm (Returns in " + Utils::TimeUntilMaxHours(5400) + ")", "At Stud Farm"},
        {1, 0, 0, 0, "In Stables", ""},
    };
    for (const Case &c : cases) {
        RunnerData h;
        h.alive = c.alive;
        h.stud = c.stud;
        h.studFarm = c.studFarm;
        h.enteredIn = c.enteredIn;
        h.enteredInShort = 321;
        h.studCost = 25000;
        EXPECT_EQ(h.GetStatus(), c.full) << c.full.toStdString();
        EXPECT_EQ(h.GetStatusShort(), c.brief) << c.full.toStdString();
    }
}

TEST(RunnerTexts, HappinessHealthAgeGender)
{
    RunnerData h;
    // The values sit on both sides of several limits, such as 90 and 89 or 70 and 69, so a
    // comparison off by one shows up.
    const std::pair<int, QString> happy[] = {
        {100, "<color=#006600>Ecstatic</color>"}, {90, "<color=#006600>Ecstatic</color>"},
        {89, "<color=#004400>Jubilant</color>"},  {70, "<color=#002200>Happy</color>"},
        {69, "<color=#000000>Content</color>"},   {50, "<color=#000000>Content</color>"},
        {49, "<color=#990000>Sad</color>"},       {30, "<color=#990000>Sad</color>"},
        {29, "<color=#990000>Depressed</color>"}, {-5, "<color=#990000>Depressed</color>"},
    };
    for (const auto &[v, text] : happy) {
        h.happy = v;
        EXPECT_EQ(h.OutputHappy(), text) << v;
    }
    h.health = 2;
    EXPECT_EQ(h.OutputHealth(), "<color=#553300>Fair</color>");
    h.health = 4;
    EXPECT_EQ(h.OutputHealth(), "N/A");

    h.gender = 3;
    h.group = 2;
    EXPECT_EQ(h.GetAge(), "Newborn");
    EXPECT_EQ(h.GetInfo(), "Newborn, Group 2 Stallion");
    h.age = 1;
    h.gender = 9;
    EXPECT_EQ(h.GetAge(), "1 day old");
    // An unknown gender gives an empty word, so the blank after the group stays at the end.
    EXPECT_EQ(h.GetInfo(), "1 day old, Group 2 ");
}

TEST(RunnerTexts, PriceTables)
{
    EXPECT_EQ(RunnerData::StudMin[1], 400);
    EXPECT_EQ(RunnerData::StudMax[16], 999'999'999LL);
    EXPECT_EQ(RunnerData::StudMax[31], 10'000'000'000'000'000LL);
    // Up to tier 29 the price ranges join without gap or overlap: the maximum is one below the
    // next minimum. Tier 30 ends exactly on the minimum of 31 and so is checked apart.
    for (size_t b = 1; b <= 29; ++b)
        EXPECT_EQ(RunnerData::StudMax[b], RunnerData::StudMin[b + 1] - 1) << b;
    EXPECT_EQ(RunnerData::StudMax[30], RunnerData::StudMin[31]);
    // The getters accept an index outside the table and return 0, where plain indexing would read
    // out of bounds.
    EXPECT_EQ(RunnerData::GetStudMax(32), 0);
    EXPECT_EQ(RunnerData::GetStudMin(-1), 0);

    RunnerData h;
    h.breeding = 31;
    EXPECT_FLOAT_EQ(h.GetSalePriceEvo(), 3000.0f);
    h.breeding = 30;
    EXPECT_FLOAT_EQ(h.GetSalePriceEvo(), float(3000.0 / 1.8));
}
