#include "RaceFixture.h"
#include "race/ReplayControls.h"
#include "ui/common/SoundEffectPlayer.h"

using qm::Races;
using Phase = qm::Races::Phase;

namespace {

constexpr double kDt = 1.0 / 64; // exact in binary, and so is every speed times it

} // namespace

// A run race replayed frame by frame on a fixed clock.
class ReplayTest : public RaceFixture
{
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        QObject::connect(qm::SoundEffectPlayer::instance(), &qm::SoundEffectPlayer::started, &guard,
                         [this](const QString &s) { shutters += s == "camera"; });
        QObject::connect(races, &Races::resultsWanted, &guard, [this](const qm::RacePtr &, int) { ++results; });
    }

    // Replays a run race of this field; stops at the start signal unless told to stay counting down.
    void Replay(const std::vector<Entry> &field, bool start = true, int length = 1200)
    {
        races->Init();
        Answer(RaceAnswer(++liveId, 2, 80, {{}, {}}));
        qm::RaceData::Create("", qm::Json::parse(RaceAnswer(++runId, 4, -300, field, length).toStdString()));
        races->ReplayRace(qm::RaceData::GetCached(runId));
        ASSERT_TRUE(races->isReplaying());
        ASSERT_EQ(races->phase, Phase::CountingDown);
        if (start) {
            RunWhile(Phase::CountingDown, kDt);
            ASSERT_EQ(races->phase, Phase::Racing);
        }
    }

    // Where the runner's curve has it at race time t (past the line it was moved on by 2).
    static float ModelX(const qm::TrackRunner &r, float t, int raceLength = 1200)
    {
        qm::TrackRunner ref(nullptr, qm::RunnerTemplate::Standard);
        ref.x = 150 - 16.75f * float(r.barrier - 1);
        ref.StartJump(r.timing, raceLength);
        ref.UpdatePosition(t);
        return ref.x + (t > r.timing.totalTime ? 2.0f : 0.0f);
    }

    void ExpectRunnersAt(float t, const char *what)
    {
        for (const auto &r : races->runners)
            EXPECT_FLOAT_EQ(r->x, ModelX(*r, t)) << what << ": barrier " << r->barrier << " at " << t;
    }

    QObject guard;
    int shutters = 0;
    int results = 0;
    qint64 liveId = 800, runId = 600;
};

// Every speed moves the clock, and with it the runners, by frame time × speed; photo pauses
// shorten when fast-forwarding but never stretch. Two runners a second apart: one photo.
TEST_F(ReplayTest, EachSpeedMovesTheRaceByFrameTimeTimesSpeed)
{
    struct Case
    {
        int index;
        float speed;
        int framesToFinish; // (13 + 4) s of race / speed + the photo
    } cases[] = {
        {0, 0.25f, 4352 + 64}, {1, 0.5f, 2176 + 64}, {2, 1, 1088 + 64}, {3, 2, 544 + 32}, {4, 4, 272 + 16},
    };
    for (const Case &c : cases) {
        Replay({{12, 3}, {13, 9}});
        shutters = 0;
        qm::ReplayControls::instance()->SetSpeed(c.index);
        ASSERT_EQ(races->replaySpeed(), c.speed);
        EXPECT_EQ(qm::ReplayControls::instance()->speedIndex(), c.index);
        int frames = 0;
        for (; frames < 64; ++frames)
            Frame(kDt);
        const float t = races->raceClock;
        EXPECT_EQ(t, float(64 * kDt * c.speed)) << c.speed;
        ExpectRunnersAt(t, "after a second of frames");
        Frame(kDt);
        ++frames;
        EXPECT_EQ(races->raceClock - t, float(kDt * c.speed)) << c.speed;
        ExpectRunnersAt(races->raceClock, "one frame on");

        frames += RunWhile(Phase::Racing, kDt);
        ASSERT_EQ(races->phase, Phase::PhotoPause) << c.speed;
        frames += RunWhile(Phase::PhotoPause, kDt);
        frames += RunWhile(Phase::Racing, kDt);
        EXPECT_EQ(races->phase, Phase::Finished);
        EXPECT_EQ(frames, c.framesToFinish) << c.speed;
        EXPECT_EQ(shutters, 1);
    }
    EXPECT_EQ(results, 5);
}

TEST_F(ReplayTest, ScrubbingPutsTheRunnersWhereTheirCurvesHaveThemForwardAndBack)
{
    // Three runners: scrubbing over their crossings takes no photo; going back re-arms them.
    Replay({{20, 3}, {22, 9}, {24, 34}, {26, 14}});
    qm::ReplayControls *controls = qm::ReplayControls::instance();
    EXPECT_TRUE(controls->canScrub());
    for (int i = 0; i < 64; ++i)
        Frame(kDt);

    races->SeekRace(23);
    ExpectRunnersAt(23, "forward");
    EXPECT_EQ(races->runnersOverLine, 2);
    EXPECT_EQ(shutters, 0);
    EXPECT_EQ(races->phase, Phase::Racing);
    EXPECT_NEAR(controls->progress(), 23.0 / 30, 1e-6);
    EXPECT_EQ(controls->timeText(), "0:23 / 0:30");

    races->SeekRace(10);
    ExpectRunnersAt(10, "back");
    EXPECT_EQ(races->runnersOverLine, 0);
    for (const auto &r : races->runners)
        EXPECT_FALSE(r->crossedLine);

    // Back before the start signal: in the stalls, standing.
    races->SeekRace(0);
    for (const auto &r : races->runners) {
        EXPECT_FLOAT_EQ(r->x, 150 - 16.75f * float(r->barrier - 1));
        EXPECT_FALSE(r->running);
    }

    // Played on from 19 s, the first crossing is photographed again, and a scrub during the
    // photo drops it: the race stands at the moment dragged to until the drag ends.
    races->SeekRace(19);
    RunWhile(Phase::Racing, kDt);
    ASSERT_EQ(races->phase, Phase::PhotoPause);
    EXPECT_EQ(shutters, 1);
    controls->BeginScrub();
    EXPECT_EQ(races->phase, Phase::Racing);
    controls->ScrubTo(0.5);
    for (int i = 0; i < 30; ++i)
        Frame(kDt);
    EXPECT_EQ(races->raceClock, 15.0f);
    ExpectRunnersAt(15, "held by the drag");
    controls->EndScrub();
    Frame(kDt);
    EXPECT_EQ(races->raceClock, float(15 + kDt));

    // Dragged to the very end: the race ends there, once.
    controls->BeginScrub();
    controls->ScrubTo(1.5);
    controls->EndScrub();
    EXPECT_EQ(races->runnersOverLine, 4);
    for (int i = 0; i < 64; ++i)
        Frame(kDt);
    EXPECT_EQ(races->phase, Phase::Finished);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(shutters, 1);
}

TEST_F(ReplayTest, SkipLandsBeforeTheWinnersLineThenAtTheEndAndTheResultsComeOnce)
{
    Replay({{20, 3}, {21, 9}, {22, 34}}, false);
    qm::ReplayControls *controls = qm::ReplayControls::instance();
    EXPECT_EQ(controls->skipText(), "Skip to finish");

    // From the countdown: the race starts at once, three seconds before the winner's time.
    controls->SkipToFinish();
    EXPECT_EQ(races->phase, Phase::Racing);
    EXPECT_EQ(races->raceClock, 20 - Races::finishLeadIn);
    ExpectRunnersAt(17, "skipped");
    EXPECT_EQ(controls->skipText(), "Skip to results");
    EXPECT_NEAR(controls->finishMark(), 20.0 / 26, 1e-6);

    // The finish plays as usual from there: the winner's photo comes.
    RunWhile(Phase::Racing, kDt);
    EXPECT_EQ(races->phase, Phase::PhotoPause);
    EXPECT_EQ(shutters, 1);

    controls->SkipToFinish();
    EXPECT_EQ(races->runnersOverLine, 3);
    for (int i = 0; i < 3 * 64; ++i)
        Frame(kDt);
    EXPECT_EQ(races->phase, Phase::Finished);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(shutters, 1);
    EXPECT_FALSE(races->isReplaying());
    EXPECT_FALSE(controls->shown());
    controls->SkipToFinish(); // over: nothing more happens
    EXPECT_EQ(results, 1);
}

// Slow motion: the first two within a length of each other near the line slow the replay to a
// quarter until the second is over; the chosen speed stays chosen. Not on a wide finish, not live.
TEST_F(ReplayTest, SlowMotionComesOnACloseFinishOnly)
{
    struct Case
    {
        std::vector<Entry> field;
        bool slow;
    } cases[] = {
        {{{20.0f, 7}, {20.02f, 7}, {24.0f, 3}}, true},  // noses apart by about 2 units at the line
        {{{20.0f, 7}, {20.5f, 7}, {24.0f, 3}}, false},  // some 24 units: clear
        {{{20.0f, 7}, {22.0f, 7}, {22.01f, 3}}, false}, // close for second place only
    };
    for (const Case &c : cases) {
        Replay(c.field);
        qm::ReplayControls::instance()->SetSpeed(3); // 2x
        bool seen = false, offAfterSecond = true;
        double slowRate = 0;
        while (races->phase != Phase::Finished) {
            Frame(kDt);
            if (races->clock.slowMotion()) {
                seen = true;
                if (!races->clock.holding())
                    slowRate = races->clock.rate();
                EXPECT_TRUE(qm::ReplayControls::instance()->slowMotion());
                EXPECT_EQ(qm::ReplayControls::instance()->speedIndex(), 3);
                offAfterSecond &= races->runnersOverLine < 2;
            }
        }
        EXPECT_EQ(seen, c.slow) << c.field[1].time;
        if (c.slow) {
            EXPECT_EQ(slowRate, qm::RaceClock::slowMotionSpeed);
            EXPECT_TRUE(offAfterSecond);
        }
    }

    // The same close finish live: the race keeps its own timeline.
    races->Init();
    Answer(RaceAnswer(990, 3, 1, cases[0].field));
    RunWhile(Phase::CountingDown, kDt);
    bool seen = false;
    while (races->phase != Phase::Finished) {
        Frame(kDt);
        seen |= races->clock.slowMotion();
    }
    EXPECT_FALSE(seen);
}

// A live race ends with the server's cycle: no speed, scrub or skip reaches it.
TEST_F(ReplayTest, ALiveRaceTakesNoPlaybackControls)
{
    races->Init();
    Answer(RaceAnswer(991, 3, 1, {{20}, {21}}));
    RunWhile(Phase::CountingDown, kDt);
    for (int i = 0; i < 64; ++i)
        Frame(kDt);
    qm::ReplayControls *controls = qm::ReplayControls::instance();
    EXPECT_FALSE(controls->shown());
    EXPECT_FALSE(controls->canScrub());
    controls->SetSpeed(4);
    controls->ScrubTo(0.9);
    controls->SkipToFinish();
    EXPECT_EQ(races->replaySpeed(), 1);
    EXPECT_EQ(races->raceClock, 1.0f);
    Frame(kDt);
    EXPECT_EQ(races->raceClock, float(1 + kDt));

    // A replay's speed goes when the live race takes the track.
    Replay({{20}, {21}});
    controls->SetSpeed(4);
    races->WatchLive();
    Answer(RaceAnswer(992, 3, 1, {{20}, {21}}));
    RunWhile(Phase::CountingDown, kDt);
    Frame(kDt);
    EXPECT_EQ(races->raceClock, float(kDt));
}
