/*
 * Tests the results panel from the finished race record to the texts on screen: standings, odds,
 * dividends, betting lines and the celebration of a win. Init shows a record that already holds
 * its result at once and otherwise fetches it by race id. The mode given to Init decides what
 * happens next: 0 is a request by the player and stays open, 1 comes from the race view and may
 * close by itself and lead on to the next race.
 */
#include "RacePanelFixture.h"

using namespace qm;

class RaceResultsTest : public RacePanelFixture
{
protected:
    void SetUp() override
    {
        RacePanelFixture::SetUp();
        results = RaceResults::instance();
    }
    // A run race with its result: 102 first, 101 (the player's) second, then 103, 104, ...
    RacePtr runRace(int horses, Fields extra = {})
    {
        std::vector<double> times;
        // Gives 31.5, 30, 32, 34 and so on. The half second puts runner 101 between 102 and 103
        // without a tie, so the finishing order differs from the starting numbers.
        for (int i = 0; i < horses; ++i)
            times.push_back(i == 0 ? 31.5 : 30 + (i - 1) * 2);
        // The two texts are present even when empty. Together with the times and dividends they
        // make the record complete, so Init sends no request.
        Fields f = {{"winnerstext", ""}, {"loserstext", ""}, {"quin", "12.5"}, {"tri", "40"}};
        for (auto &[k, v] : extra)
            f[k] = v;
        return makeRace(7001, 4, horses, f, times);
    }
    // Also reaches the dividend rows that follow the runners; the index is not checked.
    QString rowText(int i) { return static_cast<ResultListItem *>(results->rows().at(i))->resultInfo(); }
    RaceResults *results = nullptr;
};

TEST_F(RaceResultsTest, CheckBetWinThresholds)
{
    auto line = [](const char *bet, const char *won) {
        QString s = QStringLiteral("<a href=\"event:ViewUser 500\">me</a> bet %1 on Win 1").arg(QLatin1String(bet));
        // An empty amount leaves out the winning part, which turns the text into a lost bet.
        if (*won)
            s += QStringLiteral(" and won %1").arg(QLatin1String(won));
        return s;
    };
    struct Case
    {
        QString winners, losers;
        int level;
    };
    // The level depends on the return for the stake: $600 on $50 is 12 times and gives 0, $1,500
    // on $100 is 15 times and gives 1, $100,001 on $5,000 is just over 20 times and gives 2. An
    // amount that cannot be read, or a text without a bet, gives 0 instead of failing.
    const Case cases[] = {
        {line("$50", "$600"), "", 0},
        {line("$100", "$1,500"), "", 1},
        {line("$10,000", "$150,000"), "", 1}, // only 15 times the stake
        {line("$5,000", "$100,001"), "", 2},
        {line("$1K", "$1M"), "", 2},
        // Lost stakes count against the winnings.
        {line("$100", "$1,500"), line("$100", ""), 0},
        // Another player's lines do not count: 5001 is not 500.
        {QStringLiteral("<a href=\"event:ViewUser 5001\">x</a> bet $1 on Win 1 and won $900,000"), "", 0},
        {line("$100", "lots"), "", 0},
        {QStringLiteral("no money here ViewUser 500"), "", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.level, RaceResults::CheckBetWin(c.winners, c.losers, 500)) << c.winners.toStdString();
}

TEST_F(RaceResultsTest, FinalStandingsAndOdds)
{
    const RacePtr race = runRace(4);
    results->Init(race, 0);
    EXPECT_EQ(0, http().sent().size()) << "the record holds the result";
    ASSERT_EQ(4, results->rows().size());
    // The number in brackets is the runner's place in the field, not its finish: 102 is the second
    // runner and won. Winnings come from prize1 to prize3, so the fourth row has none.
    EXPECT_EQ(QStringLiteral("1st <color=#AA0000>Runner 102</color> (2)\nOwner: rival\nWinnings: ")
                  + Utils::FormatAsDollars(5000),
              rowText(0));
    EXPECT_EQ("2nd <color=#AA0000>Runner 101</color> (1)\nOwner: me\nWinnings: " + Utils::FormatAsDollars(2000),
              rowText(1));
    EXPECT_EQ("4th <color=#AA0000>Runner 104</color> (4)\nOwner: rival", rowText(3));
    EXPECT_TRUE(results->raceTitle().startsWith("Race #1 "));

    results->ClickLeftTab(1);
    // Three placed runners plus two dividend rows; the fourth runner is left out on this tab. The
    // winner's odds of 3 are its win field, 2 plus index 1.
    ASSERT_EQ(5, results->rows().size());
    EXPECT_EQ("1st <color=#AA0000>Runner 102</color> (2)\n30 secs\nOdds - 3 | 1.5 | 1.2", rowText(0));
    EXPECT_EQ("\nQuinella paid 12.5", rowText(3));
    EXPECT_EQ("Trifecta paid 40\n", rowText(4));
    // A dividend row belongs to no runner, which -1 marks.
    EXPECT_EQ(-1, static_cast<ResultListItem *>(results->rows().at(4))->index());
}

TEST_F(RaceResultsTest, SmallFieldAndHolidaySpecial)
{
    // With spec1 at 19 the first prize is shown as a bare 5000 with another unit in place of the
    // dollar format.
    results->Init(runRace(2, {{"spec1", "19"}}), 0);
    EXPECT_TRUE(rowText(0).endsWith("\nWinnings: 5000 Dizaza Zov"));
    results->ClickLeftTab(1);
    EXPECT_EQ(4, results->rows().size()) << "two places and the two dividends";
}

TEST_F(RaceResultsTest, WinnersAndLosersBecomeLinks)
{
    results->Init(runRace(3, {{"winnerstext", "<a href=\"event:ViewUser 9\">ann</a> bet $1"},
                              {"loserstext", "<a href=\"event:ViewUser 8\">bob</a> bet $2"}}),
                  0);
    // The anchor becomes a coloured link tag with the same event text, and the bet after it stays
    // as it was.
    EXPECT_EQ("<color=#AA0000><link=\"event:ViewUser 9\">ann</link></color> bet $1", results->betsInfo());
    results->ClickRightTab(1);
    EXPECT_TRUE(results->betsInfo().contains("bob"));
}

TEST_F(RaceResultsTest, FetchesWhenTheRecordLacksTheResult)
{
    // Made without times, texts or dividends, so the panel opens empty and waits for the answer.
    const RacePtr race = makeRace(7002, 4, 3);
    results->Init(race, 0);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(0, results->rows().size());
    Json j = Json::object();
    // The fetched race sits under the prefix r0, unlike the local record, which has none. The
    // lowest time, 31, belongs to runner 102.
    addRace(j, "r0", 7002, 4, 3, {{"winnerstext", ""}, {"loserstext", ""}, {"quin", "3"}, {"tri", "9"}},
            {33, 31, 32});
    ASSERT_EQ(1, http().replyMatching("get-race.php?r=7002", body(j)));
    ASSERT_EQ(3, results->rows().size());
    EXPECT_TRUE(rowText(0).contains("Runner 102"));
}

TEST_F(RaceResultsTest, OpenedByIdFromTheLink)
{
    gm->HandleGenericLinks("event:ViewResults 7003");
    Json j = Json::object();
    addRace(j, "r0", 7003, 4, 2, {{"winnerstext", ""}, {"loserstext", ""}, {"quin", "3"}, {"tri", "9"}}, {31, 30});
    ASSERT_EQ(1, http().replyMatching("get-race.php?r=7003", body(j)));
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(0, results->mode);
    // Compares pointers: the panel must hold the cached record itself, not a second object with
    // the same id.
    EXPECT_EQ(RaceData::GetCached(7003), results->currentRace);
}

TEST_F(RaceResultsTest, AutoCloseOnlyWhenOpenedByTheRace)
{
    Races *races = Races::instance();
    // The race view has to be showing, as it is the one that requests the next race once the
    // results close.
    races->show();
    results->Init(runRace(3), 0);
    EXPECT_FALSE(Tweens::instance().isRunning(RaceResults::autoCloseKey)) << "opened on request";

    results->Init(runRace(3), 1);
    ASSERT_TRUE(Tweens::instance().isRunning(RaceResults::autoCloseKey));
    advance(20.1);
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(1, sentCount("get-next-race.php")) << "the race view fetches the next race";
    races->hide();
}

TEST_F(RaceResultsTest, InstantRaceStaysAndClosingReturnsToTheStables)
{
    Races::instance()->show();
    results->Init(runRace(3, {{"raceType", "instant"}}), 1);
    // Longer than the 20.1 s after which an ordinary race has closed, so the panel stays because
    // the race is instant.
    advance(21);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(0, sentCount("get-next-race.php"));
    results->Close();
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(Races::instance()->isVisible());
    EXPECT_EQ(1, sentCount("get-stable-horses.php"));
}

TEST_F(RaceResultsTest, CelebratesOwnWinAndGoodBets)
{
    // Horse 101 (the player's) wins; a $100 bet returned $2,000.
    Fields f = {{"winnerstext", "<a href=\"event:ViewUser 500\">me</a> bet $100 on Win 1 and won $2,000"}};
    // Runner 101 has the lowest time here, so the player's horse wins and the ribbon appears. The
    // banner comes from the bet, which returned 20 times its stake.
    const RacePtr race = makeRace(7004, 4, 3, {{"winnerstext", f["winnerstext"]}, {"loserstext", ""},
                                               {"quin", "2"}, {"tri", "3"}},
                                  {30, 31, 32});
    results->Init(race, 0);
    EXPECT_TRUE(results->ribbonShown());
    EXPECT_TRUE(results->bannerShown());
    EXPECT_EQ("Great Bet!", results->bannerText());
    // Runs 3.1 s in whole steps, by which time the ribbon has faded out.
    advance(3.05);
    EXPECT_NEAR(0.0, results->ribbonOpacity(), 0.05);
}
