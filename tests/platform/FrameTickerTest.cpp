#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/FrameTicker.h"
#include "platform/Tweens.h"

using namespace qm;

namespace {

struct FrameTickerTest : ::testing::Test
{
    void SetUp() override
    {
        Tweens::instance().clear();
        FrameTicker::instance().setManual(false);
    }
    void TearDown() override
    {
        Tweens::instance().clear();
        FrameTicker::instance().setManual(true);
    }
};

} // namespace

// Waiting for a timer does not run the frame tick; an animation does, and only while it runs.
TEST_F(FrameTickerTest, SleepsWhileOnlyTimersWait)
{
    FrameTicker &ticker = FrameTicker::instance();
    Tweens &tw = Tweens::instance();
    EXPECT_FALSE(ticker.isRunning());

    tw.delay("wait", 30, [] {});
    EXPECT_TRUE(ticker.isSleeping());

    tw.start("slide", 0, 1, 0.5f, [](float) {});
    EXPECT_TRUE(ticker.isRunning());
    EXPECT_FALSE(ticker.isSleeping());
    tw.pause("slide");
    EXPECT_TRUE(ticker.isSleeping());
    tw.cancel("slide");
    EXPECT_TRUE(ticker.isSleeping());

    tw.cancel("wait");
    EXPECT_FALSE(ticker.isRunning());
}

// The tick that ends a sleep says so (its dt is time waited, not a slow frame), and a timer that
// is due fires on it.
TEST_F(FrameTickerTest, TheTickAfterASleepSaysSoAndFiresTheTimer)
{
    FrameTicker &ticker = FrameTicker::instance();
    int fired = 0, ticks = 0;
    bool sawSleep = false;
    auto c = QObject::connect(&ticker, &FrameTicker::tick, [&](double) {
        ++ticks;
        sawSleep = sawSleep || ticker.afterSleep();
    });
    Tweens::instance().delay("now", 0, [&] { ++fired; });
    for (int i = 0; i < 20 && !fired; ++i)
        QCoreApplication::processEvents();
    QObject::disconnect(c);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(ticks, 1);
    EXPECT_TRUE(sawSleep);
    EXPECT_FALSE(ticker.afterSleep());
    EXPECT_FALSE(ticker.isRunning());
}
