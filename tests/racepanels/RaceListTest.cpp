/*
 * Drives the race list and the horse picker through whole player actions against the fake server:
 * opening the list, choosing a row, entering, scratching, betting and viewing results. Each step
 * sends a request, the test answers it, and the effect is read back from the panels and from the
 * cached race and runner records they share. Row i stands for race 8000 + i and picker row i for
 * horse 300 + i, so the ids in a request show which rows were used. The last tests cover the texts
 * and callbacks of the picker's rows and of the compact rows.
 */
#include "RacePanelFixture.h"

#include "race/RaceListItem.h"
#include "stable/HorseRows.h"

using namespace qm;

class RaceListTest : public RacePanelFixture
{
protected:
    void SetUp() override
    {
        // Runs first because it resets the panels and signs in the player; the pointers taken
        // below are to the shared instances, which this class does not own.
        RacePanelFixture::SetUp();
        list = RaceList::instance();
        picker = HorseList::instance();
    }
    // Races 8000.. with these states, as "get-races.php" answers them.
    static Json races(std::vector<int> states, std::map<int, Fields> extra = {})
    {
        Json j = Json::object();
        // Race i gets the prefix "r" plus i and no runners. Looking up an index that is not in
        // extra adds an empty set of fields, which leaves the defaults of addRace in force.
        for (size_t i = 0; i < states.size(); ++i)
            addRace(j, "r" + std::to_string(i), 8000 + qint64(i), states[i], 0, extra[int(i)]);
        return j;
    }
    void open(int mode, const Json &answer)
    {
        // Init sends the request that the next line answers, so the order is fixed. A failed
        // ASSERT leaves only this helper and the calling test goes on, so tests check the row
        // count before they rely on rows.
        list->Init(mode);
        ASSERT_EQ(1, http().replyMatching("get-races.php", body(answer)));
    }
    // Neither the index nor the type is checked; i must be below rows().size().
    RaceListItem *row(int i) { return static_cast<RaceListItem *>(list->rows().at(i)); }
    // The player's horses 300.. as "get-raceable-horses.php" answers them.
    static Json raceable(int n, Fields extra = {})
    {
        Json j = Json::object();
        for (int i = 0; i < n; ++i) {
            Fields f = {{"id", std::to_string(300 + i)}, {"name", "Mine " + std::to_string(i)}, {"age", "4"},
                        {"gender", "1"}, {"breeding", "9"}, {"str", "12"}, {"end", "8"}, {"uid", "500"},
                        {"mine", "1"}, {"colored", "1"}, {"col1", "1"}, {"col2", "2"}};
            // Applied after the defaults and to every horse, so {"str", "0"} sets all n horses to
            // 0.
            for (auto &[k, v] : extra)
                f[k] = v;
            for (auto &[k, v] : f)
                j.set("myh" + std::to_string(i) + k, Json(v));
        }
        return j;
    }
    RaceList *list = nullptr;
    HorseList *picker = nullptr;
};

TEST_F(RaceListTest, RowsTextsColoursAndScrolling)
{
    // Rows 0 to 8 take entries, row 9 takes bets, row 10 is running and row 11 is finished, so the
    // list has to scroll past nine rows.
    std::vector<int> states(12, 1);
    states[9] = 2;
    states[10] = 3;
    states[11] = 4;
    open(0, races(states, {{0, {{"hasHorse", "0"}}}}));
    ASSERT_EQ(12, list->rows().size());
    EXPECT_EQ(9, list->scrollToRow()) << "the first race open for betting or running";
    EXPECT_EQ("Race #9 - Betting Open", row(9)->raceDescription());
    EXPECT_EQ(QColor(0x72, 0x95, 0x72), row(9)->background());
    EXPECT_EQ("Race #11 - Race Finished", row(11)->raceDescription());
    EXPECT_EQ(QColor(0xA0, 0x84, 0x84), row(11)->background());
    EXPECT_EQ(RaceData::GetCached(8000)->GetRaceShortDescription(), row(0)->raceDescription());
    EXPECT_EQ(QColor(0x84, 0xA7, 0xA7), row(10)->background());

    // The running race comes last, after rows that do show a button, so the test also proves that
    // the button is hidden again. The empty text stands for no button: its first character is the
    // terminator, which makes *text != 0 false.
    const std::pair<int, const char *> buttons[] = {{0, "Enter Race"}, {9, "Bet"}, {11, "View Results"}, {10, ""}};
    for (auto &[i, text] : buttons) {
        list->ClickItem(i);
        EXPECT_EQ(text, list->actionText().toStdString()) << i;
        EXPECT_EQ(*text != 0, list->actionShown()) << i;
    }
}

TEST_F(RaceListTest, MessagesAndModeOne)
{
    open(0, Json::parse(R"({"notincountry":"1"})"));
    EXPECT_EQ("No Country", shownMessage().header);
    EXPECT_FALSE(list->isVisible());
    // Dismissed before the next answer, because shownMessage reads only the message on screen and
    // a second one could wait in the queue behind it.
    GameMessage::instance()->Button1Click();

    open(0, Json::object());
    EXPECT_EQ("No Races", shownMessage().header);
    GameMessage::instance()->Button1Click();

    // None of the statuses 2, 3 and 4 gives a row in mode 1. Unlike the empty answer in mode 0,
    // this leaves the list open without a message, and -1 stands for no row to scroll to.
    open(1, races({2, 3, 4}));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(0, list->rows().size());
    EXPECT_EQ(0, messageCount());
    EXPECT_EQ(-1, list->scrollToRow());
}

TEST_F(RaceListTest, EnteringThroughThePickerWithRaceOfChampionsConfirmation)
{
    open(0, races({1, 1}));
    list->ClickItem(1);
    // With no horse chosen yet, the button first asks the server for the horses that can race, and
    // the picker opens on the answer.
    list->ClickAction();
    ASSERT_EQ(1, http().replyMatching("get-raceable-horses.php", body(raceable(2))));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ("Raceable Horses", picker->title());
    EXPECT_TRUE(picker->subTitleShown());
    EXPECT_EQ(RaceData::GetCached(8001)->GetRaceEntryShortDescription(), picker->subTitleText());
    ASSERT_EQ(2, picker->count());

    picker->ClickItem(1);
    // An answer with confirm enters nothing. It only raises the warning, and the first button
    // repeats the same request with confirm=1 added.
    ASSERT_EQ(1, http().replyMatching("enter-horse.php?r=8001&h=301", body({{"confirm", "1"}})));
    EXPECT_EQ("Warning!", shownMessage().header);
    EXPECT_EQ(RaceList::rocWarning, shownMessage().body);
    GameMessage::instance()->Button1Click();
    EXPECT_EQ(1, sentCount("enter-horse.php?r=8001&h=301&confirm=1"));

    gm->player->AddRunner(RunnerData::GetCachedCreate(301));
    // Read before the success answer, which raises the count by one; here it goes from 0 to 1.
    const int field = RaceData::GetCached(8001)->numHorses;
    // The value of success is the id of the entered horse, not a plain flag. Race 8001 is stored
    // whole in enteredIn and as 1 in enteredInShort.
    ASSERT_EQ(1, http().replyMatching("confirm=1", body({{"success", "301"}, {"raceid", "8001"}, {"sraceid", "8001"}})));
    EXPECT_EQ(301, RaceData::GetCached(8001)->hasHorse);
    EXPECT_EQ(field + 1, RaceData::GetCached(8001)->numHorses) << "the new entry counts at once";
    EXPECT_TRUE(list->raceInfo().contains(QStringLiteral("Number of Horses: %1").arg(field + 1))) << list->raceInfo().toStdString();
    EXPECT_EQ(8001, RunnerData::GetCachedCreate(301)->enteredIn);
    EXPECT_EQ(1, RunnerData::GetCachedCreate(301)->enteredInShort);
    EXPECT_EQ("Scratch Horse", list->actionText());
    EXPECT_TRUE(row(1)->horseIcon());
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(RaceListTest, CancellingTheWarningSendsNothing)
{
    open(0, races({1}));
    list->ClickItem(0);
    list->ClickAction();
    ASSERT_EQ(1, http().replyMatching("get-raceable-horses.php", body(raceable(1))));
    picker->ClickItem(0);
    ASSERT_EQ(1, http().replyMatching("enter-horse.php", body({{"confirm", "1"}})));
    // The second button drops the entry: the only request sent is the first one, without confirm.
    GameMessage::instance()->Button2Click();
    EXPECT_EQ(0, sentCount("confirm=1"));
}

TEST_F(RaceListTest, ScratchingTheOnlyHorse)
{
    open(0, races({1}, {{0, {}}}));
    // Set after open, since the answer is what creates the cached record. The rows follow it only
    // once RefreshRaceList has run.
    RaceData::GetCached(8000)->hasHorse = 301;
    RaceData::GetCached(8000)->numHorses = 3;
    list->RefreshRaceList();
    ASSERT_TRUE(row(0)->horseIcon());
    list->ClickItem(0);
    EXPECT_EQ("Scratch Horse", list->actionText());
    list->ClickAction();
    // The request names the horse but not the race, and its id comes from hasHorse. The answer
    // then clears the entry and lowers the count from 3 to 2.
    ASSERT_EQ(1, http().replyMatching("scratch-horse.php?h=301", body({{"success", "301"}, {"raceid", "8000"}})));
    EXPECT_EQ("Enter Race", list->actionText());
    EXPECT_EQ(2, RaceData::GetCached(8000)->numHorses);
    EXPECT_TRUE(list->raceInfo().contains(QStringLiteral("Number of Horses: 2"))) << list->raceInfo().toStdString();
    EXPECT_FALSE(row(0)->horseIcon());
}

TEST_F(RaceListTest, AnswersWithoutSuccessChangeNothing)
{
    open(0, races({1}));
    list->ClickItem(0);
    // The handler is called directly with two bad answers, one lacking success and one where it is
    // not a number. Both must be refused before the race or the button changes.
    list->EnterRaceReturn(Json::parse(R"({"message":"No."})"), list->currentRace, 301);
    list->EnterRaceReturn(Json::parse(R"({"success":"abc"})"), list->currentRace, 301);
    EXPECT_EQ(0, RaceData::GetCached(8000)->hasHorse);
    EXPECT_EQ("Enter Race", list->actionText());
}

TEST_F(RaceListTest, ActionsOpenBettingAndResults)
{
    // Race 8000 is loaded without runners, so betting has to fetch the field first.
    open(0, races({2, 4}));
    list->ClickItem(0);
    list->ClickAction();
    EXPECT_EQ(1, sentCount("get-race.php?r=8000")) << "betting fetches the field";
    list->ClickItem(1);
    list->ClickAction();
    EXPECT_TRUE(RaceResults::instance()->isVisible());
    EXPECT_EQ(0, RaceResults::instance()->mode);
}

TEST_F(RaceListTest, PickerRowsAndFrozenSearch)
{
    // The answer is handed over directly, without opening the race list. With str at 0 the last
    // line stops after "Ped:9", leaving out End although end is 8; with str at 5 below, both
    // ratings appear.
    picker->GotRaceableHorses(raceable(2, {{"str", "0"}}));
    EXPECT_FALSE(picker->subTitleShown()) << "race list closed: no subtitle";
    auto *r = static_cast<HorseSelectorItem *>(picker->row(0));
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("Mine 0", r->line1());
    EXPECT_EQ("Races:0 Wins:0 Places:0 Shows:0", r->line3());
    EXPECT_EQ("Ped:9", r->line4());
    EXPECT_EQ(nullptr, picker->row(2));

    picker->GotRaceableHorses(raceable(1, {{"str", "5"}}));
    // Fetched after the second answer so that the expected text is built from the record of horse
    // 300 as that answer left it.
    const RunnerPtr h = RunnerData::GetCachedCreate(300);
    EXPECT_EQ("Ped:9 Str:" + h->GetRating(5, true) + " End:" + h->GetRating(8, true),
              static_cast<HorseSelectorItem *>(picker->row(0))->line4());

    picker->GotRaceableHorses(Json::object());
    EXPECT_EQ("No matching horses found", shownMessage().body);

    picker->ClickSearch();
    EXPECT_EQ(0, sentCount("get-frozen-horses-new.php")) << "only in frozen mode";
    picker->mode = HorseList::Modes::FROZEN_HORSES;
    picker->ShowSearchPanel();
    // The criteria are filled in after the search panel is shown and appear in the address as gr=2
    // and amin=3, while the untouched a goes out as 0.
    picker->group = 2;
    picker->ageMin = "3";
    picker->ClickSearch();
    EXPECT_TRUE(lastUrl().contains("get-frozen-horses-new.php?a=0&gr=2&amin=3&"));
    ASSERT_EQ(1, http().replyMatching("get-frozen-horses-new.php", body(raceable(1))));
    EXPECT_EQ(HorseList::searchOffset, picker->resultOffset());
    RunnerPtr chosen;
    picker->callback = [&](const RunnerPtr &p) { chosen = p; };
    picker->ClickItem(0);
    EXPECT_EQ(RunnerData::GetCachedCreate(300), chosen);
}

TEST_F(RaceListTest, CompactRowsShowPrizeOrStatusAndReportTheHorse)
{
    Json j = raceable(1, {{"prize", "125000"}});
    const RunnerPtr h = RunnerData::Create("myh0", j);
    // Stops the test here if no runner was created, before h->prize is read.
    ASSERT_TRUE(h);
    RunnerSelectListItem withPicture(0);
    // The second argument selects the extra text: this row gets 1 and shows the prize, the one
    // below gets 0 and shows the status.
    withPicture.Init(h, 1);
    EXPECT_EQ("$" + Utils::ShortNumber(h->prize), withPicture.extraText());
    RunnerSelectNoAvatarListItem text(1);
    text.Init(h, 0);
    EXPECT_EQ(h->GetStatusShort(), text.extraText());
    EXPECT_FALSE(text.hasPortrait());
    RunnerPtr chosen;
    text.Click(); // no callback: nothing happens
    text.onSelect = [&](const RunnerPtr &r) { chosen = r; };
    text.Click();
    EXPECT_EQ(h, chosen);
}
