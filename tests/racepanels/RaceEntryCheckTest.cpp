/*
 * Checks the rules that decide whether a horse may enter a race, first as bare reason texts and
 * then through the race list. The table test calls WhyNot with hand-built records and a time
 * passed in, so it depends on neither the server nor the clock. The second test loads races from
 * the fake server while a horse is open in its panel, and follows the reason from the row to the
 * button and the request. In both, an empty reason means the horse may enter.
 */
#include "RacePanelFixture.h"

#include "race/RaceEntryCheck.h"
#include "race/RaceListItem.h"
#include "stable/RunnerDetail.h"
#include "ui/common/Navigator.h"

using namespace qm;

namespace {

// An open race taking entries in two minutes, band 0-20, room in the field; a named, idle
// five-day-old stallion of Group 3 rated 12 with one win.
struct Case
{
    const char *what;
    // Applied on top of a case that may enter, so a reason can only come from what is changed
    // here. It receives both records because some rules compare them, such as whether the race
    // already holds this very horse.
    std::function<void(RaceData &, RunnerData &)> change;
    QString reason;
};

} // namespace

TEST(RaceEntryCheck, ReasonsFollowTheEntryRules)
{
    const int64_t now = 1'000'000'000;
    // Entries close entryCloseBefore seconds before startAtMs. With 90, a start 89 s away is
    // closed; with 30, a start 60 s away is still open; with -1 no closing time applies, so even 5
    // s is enough. A horse entered in this same race gets an empty reason although hasHorse is
    // set.
    const Case cases[] = {
        {"may enter", [](RaceData &, RunnerData &) {}, ""},
        {"gender", [](RaceData &r, RunnerData &) { r.special1 = 6; }, "Mares only"},
        {"second restriction", [](RaceData &r, RunnerData &) { r.special1 = 1; r.special2 = 7; }, "Geldings only"},
        {"class", [](RaceData &r, RunnerData &) { r.special1 = 2; }, "Group 1 horses only"},
        {"has won", [](RaceData &r, RunnerData &) { r.special1 = 5; }, "Only for horses without a win"},
        {"too old", [](RaceData &r, RunnerData &) { r.special1 = 9; }, "Newborns only (up to 3 days old)"},
        {"too young", [](RaceData &r, RunnerData &) { r.special1 = 11; }, "Only for horses 9 days or older"},
        {"age band", [](RaceData &r, RunnerData &h) { r.special1 = 10; h.age = 9; }, "Only for horses 4 to 8 days old"},
        {"evolution", [](RaceData &r, RunnerData &) { r.special1 = 18; }, "Pedigree 31 or more only"},
        {"level", [](RaceData &r, RunnerData &) { r.minPed = 15; r.maxPed = 20; }, "Pedigree 15 to 20 only"},
        {"level above", [](RaceData &r, RunnerData &) { r.minPed = 0; r.maxPed = 11; }, "Pedigree 0 to 11 only"},
        {"entered elsewhere", [](RaceData &, RunnerData &h) { h.enteredIn = 9123; }, "Already entered in Race #123"},
        {"entered here", [](RaceData &r, RunnerData &h) { h.enteredIn = r.raceID; r.hasHorse = h.id; }, ""},
        {"own horse in it", [](RaceData &r, RunnerData &) { r.hasHorse = 301; }, "You have a horse in this race"},
        {"full", [](RaceData &r, RunnerData &) { r.numHorses = 8; }, "Race full"},
        {"betting already", [](RaceData &r, RunnerData &) { r.status = 2; }, "Entries closed"},
        {"closing on the clock", [now](RaceData &r, RunnerData &) { r.startAtMs = now + 89'000; }, "Entries closed"},
        {"no close time said", [now](RaceData &r, RunnerData &) { r.startAtMs = now + 5'000; r.entryCloseBefore = -1; }, ""},
        {"server's own pace", [now](RaceData &r, RunnerData &) { r.startAtMs = now + 60'000; r.entryCloseBefore = 30; }, ""},
        {"unnamed", [](RaceData &, RunnerData &h) { h.colored = 0; }, "Name the horse first"},
        {"for sale", [](RaceData &, RunnerData &h) { h.stud = 3; }, "For sale"},
        {"at the stud farm", [](RaceData &, RunnerData &h) { h.studFarm = 30; }, "At the stud farm"},
        {"gone", [](RaceData &, RunnerData &h) { h.alive = 2; }, "Cannot race"},
    };
    for (const Case &c : cases) {
        // Built anew for each case, so that a change cannot carry over into the next one.
        RaceData race;
        race.raceID = 8000;
        race.status = 1;
        race.special1 = 1;
        race.fieldSize = 8;
        race.numHorses = 3;
        race.minPed = 0;
        race.maxPed = 20;
        race.entryCloseBefore = 90;
        race.startAtMs = now + 120'000;
        RunnerData horse;
        horse.id = 300;
        horse.colored = 1;
        horse.gender = 3;
        horse.age = 5;
        horse.group = 3;
        horse.wins = 1;
        horse.breeding = 12;
        // Has to follow the assignments above, which would otherwise overwrite the change.
        c.change(race, horse);
        EXPECT_EQ(RaceEntryCheck::WhyNot(race, horse, now), c.reason) << c.what;
    }
}

// Opened from the horse panel, the list marks the races that horse cannot enter; such a race
// offers its button disabled, says why and sends nothing.
TEST_F(RacePanelFixture, RaceListOpenedForAHorseMarksTheRacesItCannotEnter)
{
    Json h = Json::object();
    for (auto [k, v] : std::initializer_list<std::pair<const char *, const char *>>{
             {"id", "300"}, {"name", "Bramble"}, {"colored", "1"}, {"gender", "1"}, {"age", "5"}, {"group", "3"},
             {"breeding", "12"}, {"uid", "500"}, {"mine", "1"}, {"alive", "1"}, {"rid", "0"}})
        h.set(std::string("h") + k, Json(v));
    RunnerPtr mare = RunnerData::Create("h", h, false, false);
    RunnerDetail::instance()->Init(mare);
    Navigator::instance()->open("RaceList", NavArgs::Horse(mare, 1));

    Json answer = Json::object();
    // Only 8001 is open to this mare. 8000 fails on gender, 8002 has 8 runners in a field of 8,
    // and 8003 asks for at least 15 where she has 12.
    addRace(answer, "r0", 8000, 1, 0, {{"spec1", "8"}, {"fieldsize", "8"}, {"minped", "0"}, {"maxped", "20"}, {"entryclose", "90"}});
    addRace(answer, "r1", 8001, 1, 0, {{"spec1", "1"}, {"fieldsize", "8"}, {"minped", "0"}, {"maxped", "20"}, {"entryclose", "90"}});
    addRace(answer, "r2", 8002, 1, 8, {{"spec1", "1"}, {"fieldsize", "8"}, {"minped", "0"}, {"maxped", "20"}, {"entryclose", "90"}});
    addRace(answer, "r3", 8003, 1, 0, {{"spec1", "1"}, {"fieldsize", "8"}, {"minped", "15"}, {"maxped", "25"}});
    RaceList *list = RaceList::instance();
    ASSERT_EQ(1, http().replyMatching("get-races.php", body(answer)));
    ASSERT_EQ(4, list->rows().size());
    // The cast is unchecked, and the row count asserted above keeps the indexes 0 to 3 valid.
    auto row = [&](int i) { return static_cast<RaceListItem *>(list->rows().at(i)); };
    EXPECT_EQ("Stallions only", row(0)->entryBlock());
    EXPECT_EQ("", row(1)->entryBlock());
    EXPECT_EQ("Race full", row(2)->entryBlock());
    EXPECT_EQ("Pedigree 15 to 25 only", row(3)->entryBlock());

    list->ClickItem(0);
    EXPECT_EQ("Enter Race", list->actionText());
    EXPECT_FALSE(list->actionEnabled());
    EXPECT_TRUE(list->raceInfo().endsWith("Bramble cannot enter:</b> Stallions only")) << list->raceInfo().toStdString();
    // This calls the handler directly, past the disabled button, so the handler itself has to
    // refuse.
    list->ClickAction();
    EXPECT_EQ(0, sentCount("enter-horse.php"));

    list->ClickItem(1);
    EXPECT_TRUE(list->actionEnabled());
    // The horse is already known, so the request goes out without the picker. It stays unanswered,
    // which leaves horse 300 not entered when the row is touched again.
    list->ClickAction();
    EXPECT_EQ(1, sentCount("enter-horse.php?r=8001&h=300"));

    // Time passes with the list open: a race whose entries have closed is marked when touched.
    Clock::setFixed(Clock::nowMs() + 240'000);
    // The race began 300 s away (timetorace in addRace). After 240 s only 60 remain, fewer than
    // the 90 of entryclose, and the click works out the reason again without a new answer from the
    // server.
    list->ClickItem(1);
    EXPECT_EQ("Entries closed", row(1)->entryBlock());
    EXPECT_FALSE(list->actionEnabled());

    // Opened from the map, for no horse: nothing is marked.
    RunnerDetail::instance()->Close();
    // The same answer is served again, so the missing horse alone explains why row 0 loses its
    // mark.
    list->Init(0);
    ASSERT_EQ(1, http().replyMatching("get-races.php", body(answer)));
    EXPECT_EQ("", row(0)->entryBlock());
}
