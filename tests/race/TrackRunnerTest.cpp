/*
 * Plays single runners by hand: Show puts one in its stall, StartJump gives it a timing and a
 * track length, and UpdatePosition moves it to a given race clock and reports its crossing to the
 * host. The pace behind that movement is checked on its own first, from ExciteCurve through
 * ParseBezier to BezierEase. Blinking and the bird's flight run on the shared Tweens instance
 * instead of the race clock, so tests advance that separately, or step the FrameTicker.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "core/Config.h"
#include "platform/FrameTicker.h"
#include "platform/Tweens.h"
#include "race/TrackRunner.h"

using qm::TrackRunner;

namespace {

// A race scene that records crossings and can say a runner already crossed in this frame.
struct Host : qm::TrackHost
{
    // Host does not reset this at the start of a frame, so a test that plays on after a crossing
    // clears it itself.
    bool crossedNow = false;
    std::vector<int> reports;
    bool crossedOnThisUpdate() const override { return crossedNow; }
    void setCrossedOnThisUpdate(bool c) override { crossedNow = c; }
    void RunnerCrossed(TrackRunner &r) override { reports.push_back(r.barrier); }
};

constexpr int kLength = 1000; // race units: the track is 1600 scene units

struct Fixture : ::testing::Test
{
    // Tweens is one instance for the whole program and finds its timers by name, so a timer left
    // by one test would run on into the next.
    void SetUp() override { qm::Tweens::instance().clear(); }
    void TearDown() override { qm::Tweens::instance().clear(); }
    Host host;
};

using TrackRunnerTest = Fixture;

// The x of a runner at progress 1: one unit short of the track's end, so 1599 on the 1600-unit
// track.
float lineX() { return kLength * qm::Config::raceLengthScale - 1; }

} // namespace

TEST_F(TrackRunnerTest, CurveExaggeratesAwayFromEvenPaceAndKeepsItsEnds)
{
    for (const auto &s : TrackRunner::scenarios) {
        const auto e = TrackRunner::ExciteCurve(s);
        EXPECT_EQ(e[0], 0.0f);
        EXPECT_EQ(e[8], 1.0f);
        for (int k = 1; k <= 7; ++k) {
            const float even = float(k) / 8;
            EXPECT_FLOAT_EQ(e[k], s[k] * (1 + 0.2f * (s[k] - even)));
            // Ahead of even pace goes further ahead, behind goes further behind.
            if (s[k] > even) {
                EXPECT_GT(e[k], s[k]);
            }
            if (s[k] < even) {
                EXPECT_LT(e[k], s[k]);
            }
        }
    }
    // The straight curve has its knots on even pace, so the factor is 1 and nothing moves.
    EXPECT_EQ(TrackRunner::ExciteCurve(TrackRunner::smoother), TrackRunner::smoother);
}

TEST_F(TrackRunnerTest, BezierPassesThroughEveryKnotWithoutAKink)
{
    const auto e = TrackRunner::ExciteCurve(TrackRunner::scenarios[34]);
    const auto seg = TrackRunner::ParseBezier(e);
    // This first control point gives the curve at knot 1 the slope of the chord from knot 0 to
    // knot 2. On the straight line it is 0.125 - 0.25 / 4 = 0.0625, halfway along the first
    // segment.
    EXPECT_FLOAT_EQ(seg[0][1], e[1] - (e[2] - e[0]) / 4);
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(TrackRunner::BezierEase(seg, float(k) / 8), e[k]) << k;
        if (k > 0) { // the control points mirror through the shared knot: equal slopes
            EXPECT_NEAR(seg[k][1] - seg[k][0], seg[k - 1][2] - seg[k - 1][1], 1e-6f) << k;
        }
    }
    // Nine knots bound eight segments, so progress 1 times 8 points past the last one; the end
    // needs its own check.
    EXPECT_EQ(TrackRunner::BezierEase(seg, 1.0f), 1.0f);
    EXPECT_EQ(TrackRunner::BezierEase(seg, 0.0f), 0.0f);
    // The straight line evaluates to the progress itself everywhere.
    const auto straight = TrackRunner::ParseBezier(TrackRunner::smoother);
    for (float p : {0.03f, 0.31f, 0.5f, 0.77f, 0.99f})
        EXPECT_NEAR(TrackRunner::BezierEase(straight, p), p, 1e-6f);
}

TEST_F(TrackRunnerTest, StandsInItsStallThenReachesTheLineExactlyAtItsTime)
{
    TrackRunner r(&host, qm::RunnerTemplate::Standard);
    r.barrier = 2;
    r.x = 133.25f;
    r.Show();
    r.StartJump({40.0f, 0.25f, 12}, kLength);
    // endX is the distance to run, not a position: 133.25 + 1465.75 = 1599.
    EXPECT_FLOAT_EQ(r.startX + r.endX, lineX());

    EXPECT_TRUE(r.UpdatePosition(0.2f));
    EXPECT_EQ(r.x, 133.25f);
    EXPECT_FALSE(r.running);
    EXPECT_EQ(r.animator.state, "Standing");

    EXPECT_TRUE(r.UpdatePosition(0.25f));
    EXPECT_TRUE(r.running);
    EXPECT_EQ(r.animator.state, "Running");

    EXPECT_TRUE(r.UpdatePosition(40.0f)); // p exactly 1: on the line, not yet reported
    EXPECT_FLOAT_EQ(r.x, lineX());
    EXPECT_TRUE(host.reports.empty());

    EXPECT_FALSE(r.UpdatePosition(40.01f)); // past it: reported now, 2 units on
    ASSERT_EQ(host.reports, std::vector<int>{2});
    EXPECT_TRUE(r.crossedLine);
    // Past the line p goes on above 1 and the curve no longer applies. Here p is 39.76 / 39.75,
    // which puts the runner near 1601.37 with the 2 units added.
    const float p = (40.01f - 0.25f) / (40.0f - 0.25f);
    EXPECT_FLOAT_EQ(r.x, 133.25f + 2 + p * r.endX);

    // Runs on at its average speed and is never reported twice.
    host.crossedNow = false;
    // The host's flag was cleared first, so it can't be what holds back a second report. The 2
    // units are not added again either: x is about 1674.75.
    EXPECT_TRUE(r.UpdatePosition(42.0f));
    EXPECT_FLOAT_EQ(r.x, 135.25f + (42.0f - 0.25f) / 39.75f * r.endX);
    EXPECT_EQ(host.reports.size(), 1u);
}

TEST_F(TrackRunnerTest, WaitsForTheNextFrameWhenAnotherRunnerCrossedInThisOne)
{
    TrackRunner r(&host, qm::RunnerTemplate::Standard);
    r.StartJump({30.0f, 0.0f, 3}, kLength);
    host.crossedNow = true;
    EXPECT_TRUE(r.UpdatePosition(30.1f));
    EXPECT_FALSE(r.crossedLine);
    EXPECT_TRUE(host.reports.empty());
    host.crossedNow = false;
    // The late crossing is reported on the first frame that is free, and false marks that frame;
    // while it waited, the call returned true.
    EXPECT_FALSE(r.UpdatePosition(30.2f));
    EXPECT_TRUE(r.crossedLine);
}

TEST_F(TrackRunnerTest, ServerValuesOutsideTheTablesNeverBreakThePlayback)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        TrackRunner::Timing t;
        float lineAt; // race clock at which the runner stands on the line
        const char *what;
    } cases[] = {
        {{20, 0, -1}, 20, "negative scenario: straight line"},
        {{20, 0, 36}, 20, "scenario past the table"},
        {{20, 0, 100000}, 20, "huge scenario"},
        {{0.3f, 0.3f, 5}, 0.3f, "time equal to the jump"},
        {{0.1f, 0.4f, 5}, 0.1f, "time below the jump"},
        {{-3, 0.2f, 5}, 0, "negative time"},
        {{nan, 0.1f, 5}, 0, "time not a number"},
        {{20, nan, 5}, 20, "jump not a number"},
    };
    // Two runners for each row: the first takes a run of clocks, NaN among them, and must keep a
    // finite x. The second starts fresh, since the first may have crossed already, and must meet
    // the line at lineAt.
    for (const Case &c : cases) {
        Host h;
        TrackRunner r(&h, qm::RunnerTemplate::Standard);
        r.StartJump(c.t, kLength);
        for (float clock : {0.0f, 0.05f, 0.2f, 1.0f, 10.0f, 19.0f, 25.0f, nan}) {
            r.UpdatePosition(clock);
            EXPECT_TRUE(std::isfinite(r.x)) << c.what << " at " << clock;
        }
        Host h2;
        TrackRunner s(&h2, qm::RunnerTemplate::Standard);
        s.StartJump(c.t, kLength);
        // A line time of 0 leaves no earlier moment at which the runner could still be short of
        // the line.
        if (c.lineAt > 0) {
            s.UpdatePosition(c.lineAt - 0.01f);
            EXPECT_LT(s.x, lineX()) << c.what;
        }
        s.UpdatePosition(c.lineAt);
        EXPECT_FLOAT_EQ(s.x, lineX()) << c.what;
        s.UpdatePosition(c.lineAt + 0.5f);
        EXPECT_EQ(h2.reports.size(), 1u) << c.what;
    }
    // The straight line: half the time, half the way.
    TrackRunner r(&host, qm::RunnerTemplate::Standard);
    // Scenario 99 falls back to the straight line, so 10 s of 20 give 1599 / 2 = 799.5.
    r.StartJump({20, 0, 99}, kLength);
    r.UpdatePosition(10);
    EXPECT_NEAR(r.x, lineX() / 2, 1e-3f);
}

TEST_F(TrackRunnerTest, PhotoPauseCrawlsRatherThanStops)
{
    TrackRunner r(&host, qm::RunnerTemplate::Winged);
    r.Show();
    r.StartJump({20, 0, 0}, kLength);
    r.UpdatePosition(1);
    EXPECT_EQ(r.floating.state, "Floating");
    r.PauseRun();
    EXPECT_FLOAT_EQ(r.animator.speed, 0.0001f);
    EXPECT_FLOAT_EQ(r.floating.speed, 0.0001f);
    // Half a second at this speed is 0.00005 s of animation: the time must still grow, but by next
    // to nothing.
    const float before = r.animator.normalizedTime;
    r.Animate(0.5f);
    EXPECT_GT(r.animator.normalizedTime, before);
    EXPECT_LT(r.animator.normalizedTime - before, 0.001f);
    r.ResumeRun();
    EXPECT_EQ(r.animator.speed, 1.0f);
    EXPECT_EQ(r.floating.speed, 1.0f);
}

TEST_F(TrackRunnerTest, LayersOfThePartsSurroundTheHorse)
{
    TrackRunner r(&host, qm::RunnerTemplate::Standard);
    r.SetLayer(15);
    const auto &l = r.layers;
    // A runner takes four orders, from one below its horse to two above, which is why neighbours
    // are set 4 apart. Here that is 14 to 17, and the next runner's shadow starts at 18.
    EXPECT_EQ(l.horse, 15);
    for (int v : {l.shadow, l.backWing, l.bgObj, l.lightningBehind})
        EXPECT_EQ(v, 14);
    for (int v : {l.saddle, l.finchos, l.frontWing, l.fgObj, l.lightning})
        EXPECT_EQ(v, 16);
    EXPECT_EQ(l.saddleNumber, 17);
    // Runner i sits at 7 + 4i: neighbours never share an order.
    TrackRunner next(&host, qm::RunnerTemplate::Standard);
    next.SetLayer(19);
    EXPECT_GT(next.layers.shadow, l.saddleNumber);
}

TEST_F(TrackRunnerTest, BlinksWhileStandingAndStopsOnceRunning)
{
    TrackRunner r(&host, qm::RunnerTemplate::Standard);
    r.barrier = 3;
    r.Show();
    EXPECT_TRUE(r.eyesOpen());
    EXPECT_EQ(r.animator.speed, 0.0f);
    bool closed = false, reopened = false;
    for (int i = 0; i < 600; ++i) { // 6 s: the eyes-open wait is at most 5 s
        qm::Tweens::instance().advance(0.01);
        if (!r.eyesOpen())
            closed = true;
        else if (closed)
            reopened = true;
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(reopened || !r.eyesOpen());
    r.StartJump({20, 0, 0}, kLength);
    r.UpdatePosition(1);
    // Eight seconds outlast the longest open wait, so a blink still pending when the race started
    // would have come due by now.
    for (int i = 0; i < 800; ++i)
        qm::Tweens::instance().advance(0.01);
    EXPECT_EQ(r.animator.state, "Running");
    EXPECT_FALSE(qm::Tweens::instance().isRunning(r.blinkKey()));
}

// A standing field blinks on a shared half-second beat of the frame clock, so it wakes the
// program at most twice a second; each horse still keeps its own rhythm within the usual ranges.
TEST_F(TrackRunnerTest, AFieldBlinksOnAHalfSecondBeat)
{
    qm::FrameTicker &ticker = qm::FrameTicker::instance();
    ticker.setManual(true);
    std::vector<std::unique_ptr<TrackRunner>> field;
    for (int i = 0; i < 16; ++i) {
        field.push_back(std::make_unique<TrackRunner>(&host, qm::RunnerTemplate::Standard));
        field.back()->barrier = i + 1;
        field.back()->Show();
    }
    const double dt = 1.0 / 60;
    const double start = ticker.frameTime();
    std::vector<bool> open(field.size(), true);
    std::vector<double> since(field.size(), start);
    std::set<long> beats;
    int changes = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        ticker.advance(dt);
        const double now = ticker.frameTime();
        for (size_t i = 0; i < field.size(); ++i) {
            if (field[i]->eyesOpen() == open[i])
                continue;
            ++changes;
            // On the first frame at or after a beat.
            const double beat = std::floor((now + 1e-6) / 0.5) * 0.5;
            // A frame at 2.510 s belongs to the beat at 2.5 and is 0.010 s late, less than one
            // frame. The 1e-6 keeps a frame that rounding left just short of a beat from being
            // counted to the beat before.
            EXPECT_LT(now - beat, dt + 2e-6) << "runner " << i << " at " << now;
            // Beats are half seconds, so doubling gives whole numbers that the set can compare:
            // 1.5 s is stored as 3.
            beats.insert(std::lround(beat * 2));
            const double held = now - since[i];
            // A runner's first change is left out, as its wait is counted from the start of the
            // test and not from an earlier change.
            if (since[i] != start) {
                if (open[i]) // the eyes were open
                    EXPECT_TRUE(held > 1.2 && held < 5.3) << held;
                else
                    EXPECT_TRUE(held > 0.2 && held < 0.8) << held;
            }
            // Flipped last, because the range above is chosen by the state the eyes have just
            // left.
            open[i] = !open[i];
            since[i] = now;
        }
    }
    EXPECT_GT(changes, 16 * 2 * 4); // every horse blinked several times
    // Thirty seconds hold 60 beats; one more is allowed for a beat at the edge of the span.
    EXPECT_LE(beats.size(), size_t(30 * 2 + 1));
}

TEST_F(TrackRunnerTest, BirdFliesInAndTheHorseWaitsForItsAnimation)
{
    TrackRunner r(&host, qm::RunnerTemplate::Bird);
    r.barrier = 5;
    r.Show();
    EXPECT_EQ(r.finchosAnim.state, "Fly");
    EXPECT_FALSE(r.animator.enabled);
    EXPECT_EQ(r.finchosX, 2000.0f);
    // The race starts before the bird has landed: the horse runs without its own animation.
    r.StartJump({20, 0, 0}, kLength);
    r.UpdatePosition(1);
    const float gallop = r.animator.normalizedTime;
    r.Animate(0.2f);
    // Animate leaves a disabled animator alone, although UpdatePosition has already set the horse
    // running.
    EXPECT_EQ(r.animator.normalizedTime, gallop);
    for (int i = 0; i < 449; ++i)
        qm::Tweens::instance().advance(0.01);
    // The landing is bracketed, as sums of 0.01 don't hit a moment exactly: the bird is still
    // flying after 4.49 s and has landed after 4.52 s.
    EXPECT_FALSE(r.animator.enabled);
    EXPECT_GT(r.finchosX, 135.0f);
    for (int i = 0; i < 3; ++i)
        qm::Tweens::instance().advance(0.01);
    EXPECT_TRUE(r.animator.enabled);
    EXPECT_FLOAT_EQ(r.finchosX, 135.0f);
    EXPECT_FLOAT_EQ(r.finchosY, 174.0f);
    EXPECT_EQ(r.finchosAnim.state, "Stand");
    EXPECT_TRUE(r.finchosFlipped);
    r.Animate(0.2f);
    EXPECT_NE(r.animator.normalizedTime, gallop);
}

TEST_F(TrackRunnerTest, DestroyedRunnerStopsItsTimersAndReportsNoPicture)
{
    auto r = std::make_unique<TrackRunner>(&host, qm::RunnerTemplate::Bird);
    r->barrier = 9;
    r->Show();
    // The timer names end in the barrier number, so runners alive together need different barriers
    // to keep their timers apart.
    EXPECT_TRUE(qm::Tweens::instance().isRunning("blinking9"));
    EXPECT_TRUE(qm::Tweens::instance().isRunning("finchosBird9"));
    r->Destroy();
    // Destroy does not free the object, which the unique_ptr owns until reset, so it can still be
    // updated and answers false.
    EXPECT_FALSE(r->UpdatePosition(5));
    r.reset();
    EXPECT_FALSE(qm::Tweens::instance().isRunning("blinking9"));
    EXPECT_FALSE(qm::Tweens::instance().isRunning("finchosBird9"));
    qm::Tweens::instance().advance(5); // nothing left that points at the runner
}
