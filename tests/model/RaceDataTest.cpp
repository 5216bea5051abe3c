/*
 * Checks race records: the summary fields, the entries on the card, the results and the texts
 * built from them. Races are cached by id, so reading the same race again updates one object, and
 * the status decides which parts of an answer are taken in. Two helpers build the answers, a
 * summary first and then entries added onto it, with prefixes that must match the one given to the
 * reader. The text tests set fields by hand after reading, to reach states without a new answer.
 */
#include "ModelFixture.h"

#include "util/Utils.h"

using namespace qm;

namespace {

// The prefix goes before each key: empty for a single race, "r0" for the first race of a list.
Json Summary(const std::string &pre, const std::string &id, const std::string &status)
{
    return J({{pre + "raceid", id}, {pre + "sraceid", "123456"}, {pre + "trackname", "Riverside"},
              {pre + "racelength", "1600"}, {pre + "horses", "2"}, {pre + "trackcondition", "2"},
              {pre + "status", status}, {pre + "spec1", "6"}, {pre + "spec2", "10"}, {pre + "prize1", "5000"},
              {pre + "prize2", "2500"}, {pre + "prize3", "1000"}});
}

Json Entry(Json j, const std::string &pre, const std::string &id, const std::string &name)
{
    // The answer is taken by value and moved on, so calls can be nested to add several entries:
    // the inner call adds h0, the outer one h1.
    return With(std::move(j), {{pre + "id", id}, {pre + "name", name}, {pre + "col1", "1"}, {pre + "col2", "2"},
                               {pre + "col3", "3"}, {pre + "col4", "4"}, {pre + "col5", "5"}, {pre + "win", "3.5"},
                               {pre + "place", "2"}, {pre + "show", "1.5"}});
}

} // namespace

class RaceDataTest : public ModelTest
{
};

TEST_F(RaceDataTest, SummaryAndCache)
{
    RacePtr r = RaceData::CreateShort("r0", Summary("r0", "900", "1"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->raceID, 900);
    // The short number is the last three digits of the long one: 123456 gives 456, and 7 stays 7.
    EXPECT_EQ(r->shortID, 456);
    EXPECT_EQ(r->raceName, "Riverside");
    EXPECT_EQ(r->prize1, 5000);
    EXPECT_EQ(RaceData::GetCached(900), r);
    EXPECT_EQ(RaceData::GetCached("900"), r);
    EXPECT_EQ(RaceData::GetCached(901), nullptr);
    EXPECT_EQ(RaceData::GetCachedCreate(900), r);
    EXPECT_EQ(RaceData::DisplayShortRace(123456), 456);

    Json seven = Summary("", "901", "1");
    seven.set("sraceid", Json("7"));
    seven.add("timetorace", Json("119"));
    EXPECT_EQ(RaceData::CreateShort("", seven)->shortID, 7);
    // sraceid is only for display; without raceid no race is made.
    EXPECT_EQ(RaceData::CreateShort("", J({{"sraceid", "7"}})), nullptr);
}

TEST_F(RaceDataTest, CardEntriesOnlyOnceEntriesClose)
{
    // Status 1 with two full entries in the answer: the reader must leave them out.
    Json open = Entry(Entry(Summary("", "100", "1"), "h0", "7", "Dash"), "h1", "8", "Flash");
    RacePtr r = RaceData::Create("", open);
    EXPECT_TRUE(r->horses.empty());

    Json closed = Entry(Entry(Summary("", "100", "2"), "h0", "7", "Dash"), "h1", "8", "Flash");
    closed.add("trackstyle", Json("3"));
    closed.add("raceType", Json("instant"));
    // Both reads return the race made while entries were open, so a page that holds it sees the
    // horses appear.
    EXPECT_EQ(RaceData::Create("", closed), r);
    EXPECT_EQ(RaceData::Create("", closed), r);
    ASSERT_EQ(r->horses.size(), 2u);   // replaced, not doubled
    EXPECT_EQ(r->horses[0], RunnerData::cached.at(7));
    // The barrier is the entry's number plus one, so h1 starts from 2. It is stored on the horse
    // per race, hence the lookup by race id.
    EXPECT_EQ(r->horses[1]->GetRunnerRaceData(100)->barrier, 2);
    EXPECT_EQ(r->trackStyle, 3);
    EXPECT_EQ(r->raceType, "instant");
}

TEST_F(RaceDataTest, CardTrustsEntriesNotTheCount)
{
    // More entries announced than sent, and one broken entry: the rest still read, nothing hangs.
    Json j = Entry(Entry(Summary("r0", "100", "2"), "r0h0", "7", "Dash"), "r0h1", "8", "Flash");
    // The announced count is far larger than the entries sent, so a loop that relied on it would
    // run two billion times.
    j.set("r0horses", Json("2000000000"));
    j.set("r0h0win", Json("odds"));
    RacePtr r = RaceData::Create("r0", j);
    ASSERT_EQ(r->horses.size(), 1u);
    EXPECT_EQ(r->horses[0]->id, 8);
    // Flash is the only horse listed but keeps barrier 2: the barrier follows the key's number,
    // not the place in the list.
    EXPECT_EQ(r->horses[0]->GetRunnerRaceData(100)->barrier, 2);
}

TEST_F(RaceDataTest, Results)
{
    Json j = With(Summary("", "100", "4"), {{"winnerstext", "W"}, {"loserstext", "L"}, {"tri", "12.5"}, {"quin", "3.25"}});
    RacePtr r = RaceData::Create("", j);
    EXPECT_EQ(r->winnerText, "W");
    EXPECT_EQ(r->loserText, "L");
    EXPECT_FLOAT_EQ(r->tri, 12.5f);
    EXPECT_FLOAT_EQ(r->quin, 3.25f);

    // With status 2 the same kind of text is ignored, so result texts are taken only from an
    // answer whose status allows them.
    RacePtr betting = RaceData::Create("", With(Summary("", "101", "2"), {{"winnerstext", "W"}}));
    EXPECT_EQ(betting->winnerText, "");
}

TEST_F(RaceDataTest, Specials)
{
    RaceData r;
    struct Case
    {
        int s1, s2;
        QString full, brief;
    };
    // Each code has a long and a short text, joined by a comma. A second code of 0 adds neither
    // text nor comma.
    const Case cases[] = {
        {6, 10, "Mares, 4-8 Days", "Mare, 4-8D"},
        {6, 0, "Mares", "Mare"},
        {0, 0, "", ""},
        {17, 19, "Race of Champions, Holiday Special", "ROC, Holiday"},
        {25, -1, "", ""},       // codes outside the table read as none
        {2, 40, "Group 1, ", "G1, "},
    };
    for (const Case &c : cases) {
        r.special1 = c.s1;
        r.special2 = c.s2;
        EXPECT_EQ(r.OutputSpecials(), c.full) << c.s1 << "," << c.s2;
        EXPECT_EQ(r.OutputShortSpecials(), c.brief) << c.s1 << "," << c.s2;
    }
}

TEST_F(RaceDataTest, Descriptions)
{
    RacePtr r = RaceData::CreateShort("", Summary("", "100", "1"));
    // Leaves one special, so the expected texts hold just "Mares".
    r->special2 = 0;
    // Whole minutes are shown: 119 seconds is 1 minute, not 2.
    r->timeToRace = 119;
    EXPECT_EQ(r->GetRaceShortDescription(), "Race #456 - Mares");
    EXPECT_EQ(r->GetRaceBetDescription(), "#456 Mares - 1600 Good");
    // The entry text shortens the length to whole thousands, 1600 to 1K, and uses the short form
    // of the special.
    EXPECT_EQ(r->GetRaceEntryShortDescription(), "#456 Mare - 1K Good");
    EXPECT_EQ(r->GetRaceInfoLines(), "Race #456\nRiverside\nMares\n1600/Good");
    EXPECT_EQ(r->GetRaceLongDescription(),
              "<b>Race #456</b><br>1 mins until race begins<br>Track: Riverside<br>Restrictions: Mares<br>"
              "Track Condition: Good<br>Length: 1600<br>Number of Horses: 2<br>1st Prize: " +
                  Utils::FormatAsDollars(5000) + "<br>2nd Prize: " + Utils::FormatAsDollars(2500) +
                  "<br>3rd Prize: " + Utils::FormatAsDollars(1000) + "<br>");

    const QString head = "<b>Race #456</b><br>";
    r->status = 4;
    // A negative time lies in the past: -600 seconds reads as 10 minutes ago once the status is 4.
    r->timeToRace = -600;
    EXPECT_TRUE(r->GetRaceLongDescription().startsWith(head + "Race was run 10 mins ago<br>Track: "));
    r->status = 3;
    EXPECT_TRUE(r->GetRaceLongDescription().startsWith(head + "Race is on now<br>"));
    // A status with no text of its own reads like status 3, whatever the time says.
    r->status = 9;
    EXPECT_TRUE(r->GetRaceLongDescription().startsWith(head + "Race is on now<br>"));

    // The place in the list is the condition code; 0 and 7 lie outside the named range and give an
    // empty text.
    const QString names[] = {"", "Fast", "Good", "Dead", "Slow", "Heavy", "Snow", ""};
    for (int c = 0; c <= 7; ++c) {
        r->trackCondition = c;
        EXPECT_EQ(r->GetTrackConditionName(), names[c]) << c;
    }
}
