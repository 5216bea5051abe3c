#include "RaceFixture.h"
#include "support/NavRecorder.h"
#include "ui/common/ConnectionBanner.h"
#include "ui/common/SoundEffectPlayer.h"

#include <map>

using qm::Races;
using Phase = qm::Races::Phase;

namespace {

constexpr double kDt = 1.0 / 64; // exact in binary: the race clock hits the finishing times exactly

struct Crossing
{
    int barrier;
    float clock;
    int frame;
};

} // namespace

class RacesTest : public RaceFixture
{
protected:
    // Sets up a race of this field that is about to run and starts it.
    void StartField(const std::vector<Entry> &field, qint64 id = 500, int length = 1200)
    {
        races->Init();
        Answer(RaceAnswer(id, 3, 2, field, length));
        ASSERT_EQ(races->phase, Phase::CountingDown);
        RunWhile(Phase::CountingDown, kDt);
        ASSERT_EQ(races->phase, Phase::Racing);
    }
    // Runs the race to its end, noting each crossing as it is reported.
    std::vector<Crossing> RunRace(int *frames = nullptr)
    {
        std::vector<Crossing> out;
        std::map<int, bool> seen;
        int n = 0;
        while (races->phase != Phase::Finished && n < 100000) {
            Frame(kDt);
            ++n;
            for (auto &r : races->runners)
                if (r->crossedLine && !seen[r->barrier]) {
                    seen[r->barrier] = true;
                    out.push_back({r->barrier, races->raceClock, n});
                }
        }
        if (frames)
            *frames = n;
        return out;
    }
};

TEST_F(RacesTest, NewRaceIsSetUpAndPolledAgainShortlyBeforeItsStart)
{
    races->Init();
    ASSERT_EQ(NextRaceRequests(), 1);
    EXPECT_EQ(races->phase, Phase::Fetching);
    Answer(RaceAnswer(700, 2, 100, {{}, {}, {}}, 1200, "Willowmere Downs"));

    EXPECT_TRUE(races->isVisible());
    EXPECT_EQ(races->phase, Phase::Waiting);
    ASSERT_EQ(races->runners.size(), 3u);
    EXPECT_EQ(gm->currentRace, races->race);
    for (int i = 0; i < 3; ++i) {
        const qm::TrackRunner &r = *races->runners[size_t(i)];
        EXPECT_FLOAT_EQ(r.x, 150 - 16.75f * i);
        EXPECT_FLOAT_EQ(r.y, 26 - 26.8f * i);
        EXPECT_EQ(r.z, 10.0f);
        EXPECT_EQ(r.barrier, i + 1);
        EXPECT_EQ(r.layer, 7 + 4 * i);
        EXPECT_EQ(r.name, QStringLiteral("Runner %1").arg(i + 1));
        EXPECT_FALSE(races->gates[size_t(i)].open);
    }
    EXPECT_FLOAT_EQ(races->finishLineX, 1200 * 1.6f + 139);
    EXPECT_TRUE(races->countdownShown());
    EXPECT_EQ(races->countdownText()->text(), "2m");

    // The poll waits timeToRace - 25 + (5..9) seconds of wall-clock time.
    const qint64 now = qm::Clock::nowMs();
    EXPECT_GE(races->pollDueMs(), now + 80'000);
    EXPECT_LE(races->pollDueMs(), now + 84'000);
    qm::Clock::advanceMs(79'999);
    Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), 1);
    qm::Clock::advanceMs(4'001);
    Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), 2);

    // The server is not ready yet: same race, status 2. Nothing is rebuilt; another poll.
    qm::TrackRunner *first = races->runners[0].get();
    Answer(RaceAnswer(700, 2, 16, {{}, {}, {}}));
    EXPECT_EQ(races->runners[0].get(), first);
    EXPECT_EQ(races->countdownText()->text(), "16s");
    EXPECT_TRUE(races->pollPending());
    // Still taking bets 16 s before the start: asked again just after betting closes, 7 s on.
    EXPECT_EQ(races->pollDueMs(), qm::Clock::nowMs() + 7'000);
    Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), 2);
    qm::Clock::advanceMs(7'000);
    Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), 3);

    // Ready: the same race with its timing counts down and starts.
    Answer(RaceAnswer(700, 3, 3, {{30, 1}, {31, 2}, {29, 3}}));
    EXPECT_EQ(races->runners[0].get(), first);
    EXPECT_EQ(races->phase, Phase::CountingDown);
    EXPECT_FALSE(races->pollPending());
    const int frames = RunWhile(Phase::CountingDown, kDt);
    EXPECT_EQ(frames, 3 * 64);
    EXPECT_EQ(races->phase, Phase::Racing);
    EXPECT_TRUE(races->tracking);
    EXPECT_TRUE(races->gates[0].open);
    EXPECT_FALSE(races->countdownShown());
    EXPECT_TRUE(races->horsesRunning.playing);
    // Sorted once by finishing time.
    ASSERT_EQ(races->processRunners.size(), 3u);
    EXPECT_EQ(races->processRunners[0]->barrier, 3);
    EXPECT_EQ(races->processRunners[2]->barrier, 2);
}

TEST_F(RacesTest, EveryRunnerIsOnTheLineAtItsTimeAndCrossingsComeOnePerFrameFastestFirst)
{
    // Barrier 1 and 2 pass the line within the same frame; 3 and 4 finish dead level.
    const std::vector<Entry> field = {{20.0f, 3}, {20.0f + 1.0f / 128, 9}, {24.0f, 34}, {24.0f, 14}, {28.0f, 0}};
    StartField(field);
    const float line = races->trackLength() - 1;

    std::map<int, bool> checked;
    std::vector<Crossing> crossings;
    std::map<int, bool> seen;
    while (races->phase != Phase::Finished) {
        Frame(kDt);
        for (auto &r : races->runners) {
            const float t = r->timing.totalTime;
            if (races->raceClock == t && !checked[r->barrier]) {
                checked[r->barrier] = true;
                EXPECT_FLOAT_EQ(r->x, line) << "barrier " << r->barrier;
                EXPECT_FALSE(r->crossedLine);
            }
            if (races->raceClock < t) {
                EXPECT_LT(r->x, line) << r->barrier;
            }
            if (r->crossedLine && !seen[r->barrier]) {
                seen[r->barrier] = true;
                crossings.push_back({r->barrier, races->raceClock, 0});
                if (crossings.size() == 2) { // the photo names the runner and its place
                    EXPECT_EQ(races->photoCaption(), "2nd  2 Runner 2");
                    EXPECT_GT(races->photoFlash(), 0.5);
                }
            }
        }
    }
    EXPECT_EQ(checked.size(), 4u); // barrier 2's time falls between frames
    ASSERT_EQ(crossings.size(), 5u);
    const float step = float(kDt);
    EXPECT_EQ(crossings[0].barrier, 1);
    EXPECT_EQ(crossings[0].clock, 20.0f + step);
    EXPECT_EQ(crossings[1].barrier, 2); // held back one frame, then reported
    EXPECT_EQ(crossings[1].clock, 20.0f + 2 * step);
    EXPECT_EQ(crossings[2].barrier, 3);
    EXPECT_EQ(crossings[2].clock, 24.0f + step);
    EXPECT_EQ(crossings[3].barrier, 4);
    EXPECT_EQ(crossings[3].clock, 24.0f + 2 * step);
    EXPECT_EQ(crossings[4].barrier, 5);
    EXPECT_EQ(races->runnersOverLine, 5);
    // Finished: the runners ran on past the line, the camera stays on the finish.
    for (auto &r : races->runners)
        EXPECT_GT(r->x, line);
    EXPECT_FLOAT_EQ(races->currentX, line - races->camWidth * 0.65f);
    EXPECT_FALSE(races->horsesRunning.playing);
}

TEST_F(RacesTest, PhotoPausesLengthenTheRealRaceButChangeNoFinishingTime)
{
    struct Case
    {
        std::vector<Entry> field;
        int pauses;
    } cases[] = {
        {{{12.0f}, {13.0f}}, 1},                       // two runners: only the first crossing
        {{{12.0f}, {13.0f}, {14.0f}}, 2},              // three: the first two
        {{{12.0f}, {13.0f}, {14.0f}, {15.0f}}, 3},     // four: the first three
        {{{12.0f}, {12.5f}, {13.0f}, {14.0f}, {28.0f}}, 3},
    };
    qint64 id = 900;
    for (const Case &c : cases) {
        int shutters = 0;
        QObject guard;
        QObject::connect(qm::SoundEffectPlayer::instance(), &qm::SoundEffectPlayer::started, &guard,
                         [&shutters](const QString &s) { shutters += s == "camera"; });
        QObject::connect(races, &Races::resultsWanted, &guard, [](const qm::RacePtr &, int) {});
        StartField(c.field, ++id);
        const float T = c.field.back().time;
        int frames = 0;
        const auto crossings = RunRace(&frames);
        EXPECT_EQ(shutters, c.pauses) << c.field.size();
        // The clock stops for each pause: real time = T + 4 s + one second per pause.
        EXPECT_EQ(frames, int((T + 4) * 64) + 64 * c.pauses) << c.field.size();
        for (size_t i = 0; i < crossings.size(); ++i)
            EXPECT_EQ(crossings[i].clock, c.field[size_t(crossings[i].barrier - 1)].time + float(kDt));
    }
}

TEST_F(RacesTest, CameraKeepsTheLeaderAtSixtyFivePercentOrAFollowedRunnerInTheMiddle)
{
    StartField({{30, 34}, {31, 14}, {32, 9}, {33, 0}, {34, 5}}, 501, 2400);
    races->horsesRunning.volume = 0;
    // Run until the field is well on its way.
    while (races->raceClock < 12)
        Frame(kDt);
    float lead = 0;
    for (auto &r : races->runners)
        lead = std::max(lead, r->x);
    EXPECT_FLOAT_EQ(lead - races->currentX, races->camWidth * 0.65f);
    EXPECT_FLOAT_EQ(races->viewX, -(races->camWidth * 0.5f + races->currentX));
    EXPECT_EQ(races->groundX, std::floor(races->currentX / 560) * 560);
    // Running order: the first four by position, and the gallop volume from the bunch.
    EXPECT_TRUE(races->runningOrderShown());
    ASSERT_EQ(races->runningOrderNames().size(), 4);
    EXPECT_TRUE(races->runningOrderNames()[0].startsWith(QString::number(races->runnerOrder[0]->barrier) + " "));
    int close = 0;
    for (size_t i = 1; i < races->runnerOrder.size(); ++i)
        close += races->runnerOrder[0]->x - races->runnerOrder[i]->x < races->camWidth * 0.5f;
    EXPECT_FLOAT_EQ(races->horsesRunning.volume, std::min(1.0f, 0.25f + 0.1f * close));

    // Following the last runner: it stays in the middle, the order keeps updating.
    qm::CameraModes::instance()->ClickOption("5");
    Frame(kDt);
    EXPECT_FLOAT_EQ(races->runners[4]->x - races->currentX, races->camWidth * 0.5f);
    EXPECT_TRUE(races->runningOrderShown());
    qm::CameraModes::instance()->ClickOption("Lead");

    // The last 1000 units: no running order, no volume adjustment; each crossing lowers it.
    while (races->runnersOverLine == 0)
        Frame(kDt);
    EXPECT_FALSE(races->runningOrderShown());
    const float v = races->horsesRunning.volume;
    while (races->runnersOverLine == 1)
        Frame(kDt);
    EXPECT_FLOAT_EQ(races->horsesRunning.volume, v - 0.15f);
}

TEST_F(RacesTest, ResultsHandOffFetchesTheNextRaceAndInstantRacesDoNotChain)
{
    StartField({{10}, {11}});
    RunRace();
    EXPECT_EQ(races->phase, Phase::Finished);
    const int before = NextRaceRequests();
    for (int i = 0; i < 20 * 64; ++i)
        Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), before + 1);

    // With a results panel the controller hands the race over and fetches nothing itself.
    qm::RacePtr shown;
    int mode = 0;
    QObject guard;
    QObject::connect(races, &Races::resultsWanted, &guard, [&](const qm::RacePtr &r, int m) { shown = r, mode = m; });
    Answer(RaceAnswer(801, 3, 1, {{10}, {11}}));
    RunWhile(Phase::CountingDown, kDt);
    RunRace();
    EXPECT_EQ(shown, races->race);
    EXPECT_EQ(mode, 1);
    for (int i = 0; i < 30 * 64; ++i)
        Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), before + 1);
}

TEST_F(RacesTest, AnswersThatLoseTheCountryOrTheSessionSendThePlayerToTheAirport)
{
    for (const char *key : {"sesslost", "nocountry", "gamestatus"}) {
        NavRecorder panels;
        panels.add(QStringList {"AirportNew", "MapPanel"});
        races->Init();
        Answer(RaceAnswer(600, 2, 80, {{}, {}}));
        ASSERT_TRUE(races->isVisible());
        races->GetNextRace();
        Answer(QByteArray("{\"") + key + "\":\"1\"}");
        EXPECT_EQ(panels.count("AirportNew"), 1) << key;
        EXPECT_EQ(panels.count("MapPanel"), 1) << key;
        EXPECT_FALSE(races->isVisible());
        EXPECT_EQ(gm->currentRace, nullptr);
        EXPECT_TRUE(races->runners.empty());
        EXPECT_FALSE(races->pollPending());
        EXPECT_EQ(races->phase, Phase::Closed);
        qm::Navigator::instance()->resetForTests();
    }
}

TEST_F(RacesTest, FailedOrEmptyAnswersAreTriedAgainWithAGrowingWaitUnderTheBanner)
{
    qm::ConnectionBanner *banner = qm::ConnectionBanner::instance();
    races->Init();
    ASSERT_TRUE(http().replyNetworkError(0));
    EXPECT_EQ(races->phase, Phase::Fetching);
    EXPECT_FALSE(races->isVisible());
    EXPECT_TRUE(banner->shown());
    EXPECT_EQ(banner->text(), "Can't reach the game server — retrying in 2 s");
    qm::Clock::advanceMs(1000);
    Frame(kDt);
    EXPECT_EQ(banner->text(), "Can't reach the game server — retrying in 1 s");
    EXPECT_EQ(NextRaceRequests(), 1);
    qm::Clock::advanceMs(1000);
    Frame(kDt);
    ASSERT_EQ(NextRaceRequests(), 2);

    // An answer with no race in it is tried again too (the server answered: the wait starts over).
    Answer("");
    EXPECT_EQ(http().pendingCount(), 0);
    EXPECT_EQ(banner->text(), "Can't reach the game server — retrying in 2 s");
    // "Retry now" does not wait; pressed again while the try is out it sends nothing more.
    banner->RetryNow();
    banner->RetryNow();
    EXPECT_EQ(http().pendingCount(), 1);
    EXPECT_EQ(banner->text(), "Can't reach the game server — retrying now");
    // Server errors and lost connections: each wait is twice the one before.
    ASSERT_EQ(http().replyMatching("get-next-race.php", "", 500), 1);
    EXPECT_EQ(banner->text(), "Can't reach the game server — retrying in 4 s");
    banner->RetryNow();
    ASSERT_TRUE(http().replyNetworkError(http().sent().size() - 1));
    EXPECT_EQ(banner->text(), "Can't reach the game server — retrying in 8 s");
    qm::Clock::advanceMs(8000);
    Frame(kDt);
    EXPECT_EQ(http().pendingCount(), 1);

    // The server answers: the race comes up and the banner goes; the next failure waits 2 s again.
    Answer(RaceAnswer(700, 2, 100, {{}, {}}));
    EXPECT_FALSE(banner->shown());
    EXPECT_TRUE(races->isVisible());
    EXPECT_EQ(races->phase, Phase::Waiting);
    EXPECT_EQ(banner->nextWaitSeconds(), qm::ConnectionBanner::firstWaitSeconds);

    // Leaving the view drops a waiting try: nothing is fetched behind the player's back.
    races->GetNextRace();
    ASSERT_TRUE(http().replyNetworkError(http().sent().size() - 1));
    EXPECT_TRUE(banner->retryWaiting());
    races->Close();
    EXPECT_FALSE(banner->shown());
    const int sent = NextRaceRequests();
    qm::Clock::advanceMs(600'000);
    Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), sent);
}

TEST_F(RacesTest, ReplayPlaysOnlyARaceThatWasRun)
{
    races->Init();
    Answer(RaceAnswer(610, 2, 80, {{}, {}}));
    qm::RacePtr waiting = races->race;
    qm::RaceData::Create("", qm::Json::parse(RaceAnswer(611, 4, -300, {{20}, {21}, {22}}).toStdString()));
    qm::RacePtr run = qm::RaceData::GetCached(611);
    ASSERT_TRUE(run);

    races->ReplayRace(waiting); // status 2: nothing happens
    EXPECT_EQ(races->race, waiting);
    EXPECT_EQ(races->phase, Phase::Waiting);

    races->ReplayRace(run);
    EXPECT_EQ(races->race, run);
    EXPECT_EQ(gm->currentRace, run);
    EXPECT_EQ(run->timeToRace, 5);
    EXPECT_EQ(races->runners.size(), 3u);
    EXPECT_TRUE(races->pollPending()) << "the live race waited for is still asked about";
    EXPECT_EQ(races->countdownText()->text(), "5s");
    EXPECT_EQ(RunWhile(Phase::CountingDown, kDt), 5 * 64);
    EXPECT_EQ(races->phase, Phase::Racing);

    // Replaying again mid-race rebuilds cleanly: no step may reach a destroyed runner.
    for (int i = 0; i < 64; ++i)
        Frame(kDt);
    run->status = 4;
    races->ReplayRace(run);
    EXPECT_EQ(races->phase, Phase::CountingDown);
    for (int i = 0; i < 64 * 40; ++i)
        Frame(kDt);
    EXPECT_EQ(races->runnersOverLine, 3);
}

TEST_F(RacesTest, CloseClearsTheRaceAndOpensTheMap)
{
    NavRecorder panels;
    panels.add("MapPanel");
    StartField({{10}, {11}, {12}});
    for (int i = 0; i < 5 * 64; ++i)
        Frame(kDt);
    races->Close();
    EXPECT_EQ(panels.count("MapPanel"), 1);
    EXPECT_FALSE(races->isVisible());
    EXPECT_EQ(races->race, nullptr);
    EXPECT_EQ(gm->currentRace, nullptr);
    EXPECT_TRUE(races->runners.empty());
    EXPECT_EQ(races->currentX, 0.0f);
    EXPECT_EQ(races->groundX, 0.0f);
    EXPECT_EQ(qm::RaceBackground::currentBackground, -1);
    EXPECT_FALSE(races->clock.running());
    for (int i = 0; i < 30 * 64; ++i)
        Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), 1);
}

TEST_F(RacesTest, ANewRaceReplacesTheOldOneAndSceneryFollowsTheTrackName)
{
    races->Init();
    Answer(RaceAnswer(620, 2, 80, {{}, {}, {}}, 1200, "Brackenfold Park"));
    const auto pieces = qm::RaceBackground::scenPool1;
    const int background = qm::RaceBackground::currentBackground;
    races->GetNextRace();
    Answer(RaceAnswer(621, 2, 90, {{}, {}}, 1200, "Brackenfold Park"));
    EXPECT_EQ(races->race->raceID, 621);
    EXPECT_EQ(gm->currentRace->raceID, 621);
    EXPECT_EQ(races->runners.size(), 2u);
    EXPECT_EQ(qm::RaceBackground::currentBackground, background);
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(qm::RaceBackground::scenPool1[i].name, pieces[i].name);
}

TEST_F(RacesTest, SlowFramesSwitchTheWeatherOffUntilTheNextRace)
{
    races->Init();
    Answer(RaceAnswer(630, 2, 80, {{}, {}}));
    qm::MT19937 mt(3);
    qm::WeatherController::instance()->Init(mt, 1);
    ASSERT_TRUE(qm::WeatherController::instance()->isVisible());
    for (int i = 0; i < 30; ++i)
        Frame(0.2);
    EXPECT_FALSE(qm::WeatherController::instance()->isVisible());
    EXPECT_GT(qm::Config::lowFPSDetected, 1);
    races->GetNextRace();
    Answer(RaceAnswer(631, 2, 80, {{}, {}}));
    EXPECT_EQ(qm::Config::lowFPSDetected, 0);
}

TEST_F(RacesTest, OnlySomeBillboardsOpenAPage)
{
    races->Init();
    Answer(RaceAnswer(640, 2, 80, {{}}));
    for (int b = 0; b < 7; ++b) {
        urls().opened.clear();
        races->billboard = b;
        races->ClickBillboard();
        EXPECT_EQ(urls().opened.size(), (b == 0 || b == 5 || b == 6) ? 1 : 0) << b;
    }
}

TEST_F(RacesTest, OpeningTheViewAgainMidRaceRebuildsTheRaceSafely)
{
    StartField({{20}, {21}, {22}}, 650);
    for (int i = 0; i < 5 * 64; ++i)
        Frame(kDt);
    races->Init(); // e.g. back from the map while the race runs
    EXPECT_TRUE(races->runners.empty());
    EXPECT_FALSE(races->clock.running());
    for (int i = 0; i < 64; ++i)
        Frame(kDt); // no step may reach the old runners
    Answer(RaceAnswer(650, 3, -5, {{20}, {21}, {22}}));
    EXPECT_EQ(races->runners.size(), 3u);
    RunWhile(Phase::CountingDown, kDt);
    RunRace();
    EXPECT_EQ(races->runnersOverLine, 3);
}

TEST_F(RacesTest, ARaceFirstSeenWithoutItsFieldGetsItsRunnersWhenTheCardArrives)
{
    races->Init();
    Answer(RaceAnswer(660, 1, 110, {{20}, {21}, {22}})); // entries open: no field is read yet
    EXPECT_TRUE(races->runners.empty());
    races->GetNextRace();
    Answer(RaceAnswer(660, 2, 50, {{20}, {21}, {22}}));
    ASSERT_EQ(races->runners.size(), 3u);
    qm::TrackRunner *first = races->runners[0].get();
    races->GetNextRace();
    Answer(RaceAnswer(660, 3, 2, {{20}, {21}, {22}}));
    EXPECT_EQ(races->runners[0].get(), first); // the same field is not rebuilt
    RunWhile(Phase::CountingDown, kDt);
    RunRace();
    EXPECT_EQ(races->runnersOverLine, 3);
}

// A race still taking bets when the poll comes is asked about again just after betting closes,
// not on every frame until then.
TEST_F(RacesTest, ARaceStillTakingBetsIsPolledAfterBettingCloses)
{
    races->Init();
    Answer(RaceAnswer(710, 2, 15, {{}, {}, {}}));
    ASSERT_TRUE(races->pollPending());
    EXPECT_EQ(races->pollDueMs() - qm::Clock::nowMs(), (15 - 10 + 1) * 1000);
    const int before = NextRaceRequests();
    for (int i = 0; i < 60; ++i)
        Frame(kDt);
    EXPECT_EQ(NextRaceRequests(), before);
}

// A replay does not use up the live race: the cycle keeps asking behind it, offers the player's
// own race as it nears, and hands the track to the live race when it is about to run.
TEST_F(RacesTest, AReplayNeverSwallowsTheLiveRace)
{
    races->Init();
    Answer(RaceAnswer(620, 2, 80, {{}, {}, {}}));
    const qm::RacePtr live = races->race;
    live->hasHorse = 62001; // the player's horse runs in it
    const qint64 pollDue = races->pollDueMs();
    qm::RaceData::Create("", qm::Json::parse(RaceAnswer(611, 4, -300, {{20}, {21}, {22}}).toStdString()));
    const qm::RacePtr run = qm::RaceData::GetCached(611);

    races->ReplayRace(run);
    EXPECT_TRUE(races->isReplaying());
    EXPECT_EQ(races->race, run);
    EXPECT_EQ(races->pollDueMs(), pollDue);
    EXPECT_EQ(races->liveOffer(), "");

    // The poll comes during the replay: the live race is still ahead, the replay plays on.
    qm::Clock::setFixed(pollDue);
    Frame(kDt);
    ASSERT_EQ(NextRaceRequests(), 2);
    EXPECT_EQ(races->phase, Phase::CountingDown);
    const qint64 start = pollDue + 40'000;
    Answer(RaceAnswer(620, 2, 40, {{}, {}, {}}));
    EXPECT_EQ(races->race, run);
    EXPECT_EQ(races->liveRace(), live);
    EXPECT_TRUE(races->pollPending());
    Frame(kDt);
    EXPECT_EQ(races->liveOffer(), QStringLiteral("Your horse runs in 40 s \u2014 watch live"));
    qm::Clock::setFixed(start - 30'000);
    Frame(kDt);
    EXPECT_EQ(races->liveOffer(), QStringLiteral("Your horse runs in 30 s \u2014 watch live"));

    // About to run: the live race takes the track, mid-replay.
    qm::Clock::setFixed(std::max(races->pollDueMs(), start - 9'000));
    Frame(kDt);
    ASSERT_EQ(NextRaceRequests(), 3);
    Answer(RaceAnswer(620, 3, 8, {{30}, {31}, {32}}));
    EXPECT_FALSE(races->isReplaying());
    EXPECT_EQ(races->race, live);
    EXPECT_EQ(gm->currentRace, live);
    EXPECT_EQ(races->phase, Phase::CountingDown);
    EXPECT_EQ(races->liveOffer(), "");
    EXPECT_EQ(RunWhile(Phase::CountingDown, kDt), 8 * 64);
    EXPECT_EQ(races->phase, Phase::Racing);
}

TEST_F(RacesTest, WatchLiveLeavesTheReplayAtOnce)
{
    races->Init();
    Answer(RaceAnswer(630, 2, 80, {{}, {}, {}}));
    qm::RaceData::Create("", qm::Json::parse(RaceAnswer(612, 4, -300, {{20}, {21}, {22}}).toStdString()));
    races->ReplayRace(qm::RaceData::GetCached(612));
    ASSERT_TRUE(races->isReplaying());
    races->WatchLive();
    EXPECT_FALSE(races->isReplaying());
    ASSERT_EQ(NextRaceRequests(), 2);
    Answer(RaceAnswer(630, 2, 70, {{}, {}, {}}));
    EXPECT_EQ(races->race->raceID, 630);
    EXPECT_EQ(races->phase, Phase::Waiting);
}

// The position strip: distances alone wait half a second between updates; a new order, a
// placing or a different field shows at once.
TEST(RaceStrip, OnlyMovedDistancesWaitForTheNextUpdate)
{
    const QStringList was = {"1. 4 Comet\t120 m", "2. 2 Wren\t131 m"};
    struct Case
    {
        QStringList now;
        double since;
        bool waits;
    };
    const Case cases[] = {
        {{"1. 4 Comet\t118 m", "2. 2 Wren\t130 m"}, 0.1, true},
        {{"1. 4 Comet\t118 m", "2. 2 Wren\t130 m"}, 0.5, false},
        {{"1. 2 Wren\t118 m", "2. 4 Comet\t119 m"}, 0.1, false},
        {{"1. 4 Comet\t1st", "2. 2 Wren\t3 m"}, 0.1, false},
        {{"1. 4 Comet\t118 m"}, 0.1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qm::Races::OnlyDistancesMoved(was, c.now, c.since), c.waits) << c.now.join("|").toStdString();
}
