/*
 * Tests the countdown text, camera picker, weather overlay and hoofbeat sound apart from the race
 * view. The first three share the Pieces fixture under alias names, which gives each its own
 * suite. Pieces fixes the wall clock and clears the tweens around each test, and Seconds moves
 * both together for the countdown, while the camera test advances the tweens alone. The picker and
 * the weather controller are singletons with static layout settings, so tests that change those
 * settings put them back at the end.
 */
#include <gtest/gtest.h>

#include "core/Config.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "race/CameraModes.h"
#include "race/CountdownText.h"
#include "race/GallopLoop.h"
#include "race/WeatherController.h"
#include "util/Utils.h"
#include "ui/widgets/WebLayoutResizer.h"

using namespace qm;

namespace {

struct Pieces : ::testing::Test
{
    void SetUp() override
    {
        Clock::setFixed(1'800'000'000'000LL);
        Tweens::instance().clear();
    }
    void TearDown() override
    {
        Tweens::instance().clear();
        Clock::useSystem();
    }
    // Wall clock and frame time move together, one second at a time.
    static void Seconds(int n)
    {
        // The clock moves before the tweens, so a countdown step run by the tween already sees the
        // new second.
        for (int i = 0; i < n; ++i) {
            Clock::advanceMs(1000);
            Tweens::instance().advance(1.0);
        }
    }
};

} // namespace

using CountdownTextTest = Pieces;
using CameraModesTest = Pieces;
using WeatherTest = Pieces;

TEST_F(CountdownTextTest, StepsFromHoursToMinutesToSeconds)
{
    struct Case
    {
        int left;
        std::vector<const char *> texts; // one per second from the start
    } cases[] = {
        {61, {"T-2m", "T-60s", "T-59s"}},
        {3601, {"T-2h", "T-60m"}},
        {7200, {"T-2h"}},
        {120, {"T-2m"}},
    };
    // Units are rounded up and change at the boundary: 61 s gives 2m, but 60 s left reads 60s, and
    // 3600 s left reads 60m. Each text is checked before the clock moves, so entry i belongs to i
    // seconds after the start.
    for (const Case &c : cases) {
        CountdownText t;
        t.prefix = "T-";
        t.StartCountdown(Utils::GetTime() + c.left);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(t.text(), c.texts[i]) << c.left << " after " << i << " s";
            Seconds(1);
        }
    }
    // Minutes step after the remainder: 150 s shows 3m until 120 s are left.
    CountdownText t;
    t.StartCountdown(Utils::GetTime() + 150);
    // Leaves 121 s, which still rounds up to 3 minutes.
    Seconds(29);
    EXPECT_EQ(t.text(), "3m");
    Seconds(1);
    EXPECT_EQ(t.text(), "2m");
}

TEST_F(CountdownTextTest, FinishesWithItsTextAndCallbackAndStopsWhenHidden)
{
    CountdownText t;
    t.countDownFinishedText = "Off!";
    t.disableTextOnEmpty = true;
    int called = 0;
    t.successCallback = [&called] { ++called; };
    // A time already past finishes inside this call, without waiting for a frame.
    t.StartCountdown(Utils::GetTime() - 5); // already past
    EXPECT_EQ(t.text(), "Off!");
    EXPECT_FALSE(t.shown());
    EXPECT_EQ(called, 1);

    t.StartCountdown(Utils::GetTime() + 2); // shows itself again
    EXPECT_TRUE(t.shown());
    EXPECT_EQ(t.text(), "2s");
    Seconds(2);
    EXPECT_EQ(called, 2);

    // A hidden text stops counting and runs no callback before its time.
    CountdownText h;
    h.successCallback = [&called] { ++called; };
    h.setShown(false);
    h.StartCountdown(Utils::GetTime() + 10);
    EXPECT_EQ(called, 2);
    // No tween is left under the text's key, so later frames have nothing to count down.
    EXPECT_FALSE(Tweens::instance().isRunning(h.tweenKey()));
}

TEST_F(CameraModesTest, OffersTheRaceNumbersAndSlidesOpenAndShut)
{
    CameraModes *c = CameraModes::instance();
    CameraModes::layoutWidth = 1000;
    c->InitPosition(4);
    EXPECT_EQ(c->options, (QStringList{"Lead", "1", "2", "3", "4"}));
    EXPECT_EQ(c->x, -800.0);
    // The states run 0 shut, 1 opening, 2 open, 3 closing.
    EXPECT_EQ(c->windowState, 0);
    EXPECT_FALSE(c->frameShown);

    c->ClickCamera();
    EXPECT_EQ(c->windowState, 1);
    EXPECT_TRUE(c->frameShown);
    c->ClickCamera(); // moving: ignored
    // Partway through the slide x lies strictly between the two ends. The next 0.2 s bring the
    // total to 0.35 s, enough to finish it.
    Tweens::instance().advance(0.15);
    EXPECT_GT(c->x, -800.0);
    EXPECT_LT(c->x, -80.0);
    Tweens::instance().advance(0.2);
    EXPECT_EQ(c->windowState, 2);
    EXPECT_EQ(c->x, -80.0);

    c->ClickOption("3");
    EXPECT_EQ(c->followMode, 3);
    EXPECT_EQ(c->currentModeDisplay, "3");
    EXPECT_EQ(c->windowState, 3);
    // Row numbers match follow modes because "Lead" takes row 0.
    EXPECT_EQ(c->rowColor(3), QColor::fromRgbF(0.447f, 0.6509f, 0.2823f, 1));
    EXPECT_EQ(c->rowColor(0), QColor::fromRgbF(0, 0, 0, 0.5f));
    Tweens::instance().advance(0.4);
    EXPECT_EQ(c->windowState, 0);
    EXPECT_FALSE(c->frameShown);
    EXPECT_EQ(c->x, -800.0);

    c->ClickOption("5"); // not a number of this race
    EXPECT_EQ(c->followMode, 3);
    c->ClickOption("Lead");
    EXPECT_EQ(c->followMode, 0);
    EXPECT_EQ(c->currentModeDisplay, "L");

    c->InitPosition(0);
    EXPECT_TRUE(c->options.isEmpty());
    CameraModes::layoutWidth = 1280;
}

TEST_F(WeatherTest, ParametersComeFromTheRaceGeneratorInOrder)
{
    WeatherController *w = WeatherController::instance();
    WebLayoutResizer::isTall = false;
    WeatherController::screenAspect = 2.0f;
    for (int weather = 0; weather <= 5; ++weather) {
        // Two generators with one seed: Init draws from mt and the expectations repeat the draws
        // on replay. The order of the checks is therefore the order of the draws, and swapping two
        // of them would compare the wrong values.
        MT19937 mt(77), replay(77);
        auto r = [&replay](int a, int b) { return replay.MT_rand(a, b); };
        Config::lowFPSDetected = 3;
        w->Init(mt, weather);
        EXPECT_EQ(Config::lowFPSDetected, 0);
        EXPECT_EQ(w->weather, weather);
        EXPECT_EQ(w->isVisible(), weather != 0);
        EXPECT_EQ(w->overlayHeight, 560.0f);
        EXPECT_EQ(w->overlayWidth, 1120.0f);
        switch (weather) {
        case 1:
            EXPECT_FLOAT_EQ(w->speed, float(r(0, 10)) * 0.1f + 0.5f);
            EXPECT_FLOAT_EQ(w->darkMultiplier, float(r(0, 10)) * 0.1f + 1);
            EXPECT_FLOAT_EQ(w->direction, float(r(0, 24) - 12));
            EXPECT_EQ(w->material, WeatherController::Material::Rain);
            break;
        case 2:
            // Subtracting 3.5 from a whole number cannot give 0, so the fog keeps drifting: a draw
            // of 0 gives -0.21 and a draw of 6 gives 0.15.
            EXPECT_FLOAT_EQ(w->speed, (float(r(0, 6)) - 3.5f) * 0.06f);
            EXPECT_FLOAT_EQ(w->size, float(r(0, 10)) * 0.1f + 1);
            EXPECT_FLOAT_EQ(w->density, float(r(0, 7)) * 0.1f + 0.5f);
            break;
        case 3:
            EXPECT_FLOAT_EQ(w->speed, float(r(1, 7)));
            EXPECT_FLOAT_EQ(w->direction, float(r(0, 6) - 3) * 0.5f);
            break;
        case 4: {
            // One draw dims both colours, so it is kept in a variable: a draw of 5 gives 0.1 and
            // alphas of 0.53 and 0.19.
            const float h = float(r(0, 5)) * 0.02f;
            EXPECT_TRUE(w->flippedY);
            EXPECT_NEAR(w->topColor.alphaF(), 0.63f - h, 1e-4); // colours keep 16 bits
            EXPECT_NEAR(w->bottomColor.alphaF(), 0.29f - h, 1e-4);
            EXPECT_EQ(w->picture, WeatherController::Picture::Opaque);
            break;
        }
        case 5: {
            const float h = float(r(0, 5)) * 0.02f;
            EXPECT_NEAR(w->topColor.alphaF(), 0.42f - h, 1e-4);
            EXPECT_NEAR(w->bottomColor.redF(), 0.98f, 1e-4);
            break;
        }
        default:
            EXPECT_EQ(w->picture, WeatherController::Picture::None);
        }
        // The next values agree if Init took exactly as many draws as were replayed, which for
        // weather 0 is none.
        EXPECT_EQ(mt.next(), replay.next()) << "draws taken from the race's own generator: " << weather;
    }
    WebLayoutResizer::isTall = true;
    MT19937 mt(1);
    w->Init(mt, 1);
    EXPECT_FLOAT_EQ(w->overlayWidth, 560.0f / 0.563f);
    WebLayoutResizer::isTall = false;
    WeatherController::screenAspect = 16.0f / 9.0f;
}

TEST_F(WeatherTest, FogDriftsWithTheTrackAndSlowFramesSwitchItOff)
{
    WeatherController *w = WeatherController::instance();
    MT19937 mt(5);
    w->Init(mt, 2);
    // The offset is the camera position negated and divided by 1000.
    w->FollowCamera(-1500);
    EXPECT_FLOAT_EQ(w->uvChangeX, 1.5f);
    w->disableFX();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->weather, 0);
    EXPECT_EQ(w->material, WeatherController::Material::None);
    EXPECT_FALSE(w->flippedY);
}

TEST(GallopLoopTest, MakesATwoSecondLoopOfAudibleHoofbeats)
{
    const QByteArray wav = GallopLoop::MakeWav(8000);
    ASSERT_GT(wav.size(), 44);
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.mid(36, 4), "data");
    // The 44-byte header is followed by 8000 samples a second * 2 seconds * 2 bytes = 32000 bytes.
    EXPECT_EQ(wav.size() - 44, 8000 * 2 * 2); // two seconds of 16-bit mono
    int loud = 0;
    for (int i = 44; i + 1 < wav.size(); i += 2) {
        // Samples are stored low byte first: 0x40 then 0x1F is 8000. Going through uint8_t keeps a
        // low byte above 0x7F from spreading its sign into the high byte.
        const int16_t s = int16_t(uint8_t(wav[i]) | (uint8_t(wav[i + 1]) << 8));
        loud += std::abs(s) > 8000;
    }
    EXPECT_GT(loud, 100); // beats, not silence
    // With 16000 samples in the loop, this keeps the loud ones below half.
    EXPECT_LT(loud, 8000); // and gaps between them
}
