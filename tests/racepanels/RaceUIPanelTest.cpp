#include "RacePanelFixture.h"

#include "race/TrackRunner.h"

using namespace qm;

class RaceUIPanelTest : public RacePanelFixture
{
protected:
    void SetUp() override
    {
        RacePanelFixture::SetUp();
        ui = RaceUIPanel::instance();
        ui->Init();
    }
    // The ticker answer with these items, fetched as the countdown shows.
    void fetchTicker(std::vector<std::string> items)
    {
        ui->ShowTimer();
        Json list = Json::array();
        for (auto &s : items)
            list.push(Json(s));
        Json j = Json::object();
        j.set("activity", std::move(list));
        ASSERT_EQ(1, http().replyMatching("get-act-new.php?cid=3", body(j)));
    }
    // The ticker texts seen over the next seconds, one entry per change.
    QStringList watch(double seconds)
    {
        QStringList seen;
        for (double t = 0; t < seconds; t += 0.1) {
            if (seen.isEmpty() || seen.back() != ui->ticker())
                seen << ui->ticker();
            Tweens::instance().advance(0.1);
        }
        return seen;
    }
    RaceUIPanel *ui = nullptr;
};

TEST_F(RaceUIPanelTest, RaceInformationAndRunnerList)
{
    gm->currentRace = makeRace(4123, 2, 3);
    ui->UpdateRaceInfo();
    EXPECT_EQ("Race #123", ui->raceNum());
    EXPECT_EQ("Lowmarsh", ui->countryName());
    EXPECT_EQ("<color=#FFB000>1. Runner 101 (2 to win)</color>\n2. Runner 102 (3 to win)\n3. Runner 103 (4 to win)\n",
              ui->runnerList());
    ui->ClickRunners(2);
    EXPECT_EQ(1, sentCount("get-horse.php?h=103"));
    ui->ClickRunners(3);
    EXPECT_EQ(1, sentCount("get-horse.php")) << "past the last line: nothing";
}

TEST_F(RaceUIPanelTest, RunningOrderShowsThePlacesThatExist)
{
    std::vector<std::unique_ptr<TrackRunner>> owned;
    std::vector<TrackRunner *> order;
    for (const char *n : {"Ash", "Birch", "Cedar"}) {
        owned.push_back(std::make_unique<TrackRunner>(Races::instance(), RunnerTemplate::Standard));
        owned.back()->name = n;
        order.push_back(owned.back().get());
    }
    ui->UpdateRunnerOrder(order);
    EXPECT_TRUE(ui->runnerOrderShown());
    EXPECT_EQ((QStringList{"(1st) Ash", "(2nd) Birch", "(3rd) Cedar"}), ui->runnerOrder());
}

TEST_F(RaceUIPanelTest, NoCountryNoTickerRequest)
{
    gm->player->countryID = 0;
    ui->ShowTimer();
    EXPECT_EQ(0, sentCount("get-act-new.php"));
}

TEST_F(RaceUIPanelTest, AnswerWithoutActivityKeepsTheTickerEmptyAndStepping)
{
    ui->ShowTimer();
    ASSERT_EQ(1, http().replyMatching("get-act-new.php", body({{"cash", "1000"}})));
    EXPECT_TRUE(ui->tickerChange);
    EXPECT_EQ(QStringList{""}, watch(12));
    EXPECT_TRUE(Tweens::instance().isRunning(RaceUIPanel::tickerChangeKey)
                || Tweens::instance().isRunning(RaceUIPanel::tickerAnimateKey))
        << "still checking";
}

TEST_F(RaceUIPanelTest, ItemsCycleAndARepeatIsSkipped)
{
    fetchTicker({"<b>one</b>", "<b>one</b>", "two"});
    EXPECT_EQ("one", ui->ticker());
    EXPECT_TRUE(ui->tickerShown());
    // one (5 s + 1 s out), the repeat is skipped (5 s), then two.
    const QStringList seen = watch(12.5);
    EXPECT_EQ((QStringList{"one", "two"}), seen);
}

TEST_F(RaceUIPanelTest, SingleItemSlidesInOnceAndStays)
{
    fetchTicker({"only"});
    watch(1.05);
    EXPECT_NEAR(-0.5, ui->tickerSlide(), 1e-3);
    watch(20);
    EXPECT_EQ("only", ui->ticker());
    EXPECT_NEAR(-0.5, ui->tickerSlide(), 1e-3);
}

TEST_F(RaceUIPanelTest, TickerLinksAndTouches)
{
    fetchTicker({"<a href=\"event:ViewResults 7005\">Race #5</a> was won by Ash"});
    EXPECT_EQ("Race #5 was won by Ash", ui->ticker());
    EXPECT_EQ("ViewResults", ui->tickerAction);
    EXPECT_EQ(7005, ui->tickerID);
    ui->ClickTicker();
    EXPECT_EQ(1, sentCount("get-race.php?r=7005"));

    ui->tickerAction = "ViewHorse";
    ui->tickerID = 44;
    ui->ClickTicker();
    EXPECT_EQ(1, sentCount("get-horse.php?h=44"));
    ui->tickerAction.clear();
    const size_t before = http().sent().size();
    ui->ClickTicker();
    EXPECT_EQ(before, http().sent().size());
}

TEST_F(RaceUIPanelTest, RunningOrderHoldsTheTicker)
{
    fetchTicker({"a", "b"});
    TrackRunner r(Races::instance(), RunnerTemplate::Standard);
    r.name = "Ash";
    ui->UpdateRunnerOrder({&r});
    EXPECT_FALSE(ui->tickerShown());
    EXPECT_EQ(QStringList{"a"}, watch(20));
}

TEST_F(RaceUIPanelTest, CashFollowsThePlayer)
{
    gm->player->cash = 12345;
    RaceUIPanel::UpdateCash();
    EXPECT_EQ(Utils::FormatAsDollars(12345), ui->cash());
}

// A new fetch comes newest first: the ticker starts again at its top instead of going on from
// where the old list stood (lines of races three back).
TEST_F(RaceUIPanelTest, ANewTickerListStartsWithItsNewestLine)
{
    fetchTicker({"race 9 c", "race 9 b", "race 9 a", "race 8 b", "race 8 a"});
    watch(12.5); // "race 9 a" shows: the old list stands at its fourth line
    fetchTicker({"race 10 a", "race 9 c", "race 9 b", "race 9 a", "race 8 b"});
    const QStringList seen = watch(7);
    ASSERT_EQ(2, seen.size()) << seen.join(" | ").toStdString();
    EXPECT_EQ("race 9 a", seen[0]);
    EXPECT_EQ("race 10 a", seen[1]);
}

// The balance shown in the race view does not tell the result first: gains that arrive while a
// race is counted down or run show when the race has been shown to its end; spending shows at once.
TEST_F(RaceUIPanelTest, GainsShowWhenTheRaceHasBeenShown)
{
    RaceUIPanel::Register(Navigator::instance());
    Races *races = Races::instance();
    races->setInfoPanel(ui);
    gm->player->cash = 1000;
    RaceUIPanel::UpdateCash();
    races->Init();
    // The answer that brings the race about to run also brings the prize it paid.
    Json j = Json::object();
    addRace(j, "", 7100, 3, 4, {{"timetorace", "5"}}, {31.0, 32.0, 33.0, 34.0});
    j.set("cash", Json("151200"));
    ASSERT_EQ(1, http().replyMatching("get-next-race.php", body(j)));
    QCoreApplication::processEvents();
    EXPECT_EQ(Utils::FormatAsDollars(1000), ui->cash()) << "the prize shows before the race";

    gm->player->cash = 151100; // a bet of $100 placed meanwhile shows at once
    emit gm->cashChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(Utils::FormatAsDollars(900), ui->cash());

    advance(5.2);
    EXPECT_EQ(Races::Phase::Racing, races->phase);
    EXPECT_EQ(Utils::FormatAsDollars(900), ui->cash());
    advance(45);
    EXPECT_EQ(Races::Phase::Finished, races->phase);
    EXPECT_EQ(Utils::FormatAsDollars(151100), ui->cash());
}
