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
