/*
 * Plays the horse brushing game by feeding drags to the panel's handler and moving a fixed clock
 * and the tweens by hand. A stroke is judged by its length, duration and zone, which raises or
 * lowers the happiness bar while a tween drains it. Filling the bar sends the result to the
 * server, and the reply updates the horse. The panel is a singleton, so the fixture resets it on
 * both sides of a test.
 */
#include "support/CoreFixture.h"

#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "stable/BrushingPanel.h"

using namespace qm;

class BrushingPanelTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        gm->Start();
        Tweens::instance().clear();
        // With a frozen clock a stroke lasts exactly the milliseconds that the test adds.
        Clock::setFixed(1'800'000'000'000);
        BrushingPanel::instance()->ResetForTests();
    }
    void TearDown() override
    {
        BrushingPanel::instance()->ResetForTests();
        Tweens::instance().clear();
        Clock::useSystem();
        CoreFixture::TearDown();
    }
    RunnerPtr horse(int breeding)
    {
        auto h = std::make_shared<RunnerData>();
        h->id = 77;
        h->breeding = breeding;
        h->brush = true;
        return h;
    }
    // A stroke from a to b (horse picture pixels, picture at the reference width) over ms.
    void stroke(BrushingPanel *p, QPointF a, QPointF b, int ms)
    {
        p->handler()->OnBeginDrag(a.x(), a.y());
        Clock::advanceMs(ms);
        p->handler()->OnEndDrag(b.x(), b.y());
    }
};

TEST_F(BrushingPanelTest, GainAndDrainFollowBrushAndPedigree)
{
    struct Case { int brush, breeding; float gain, drain; };
    // Drain is 2 plus a quarter of the breeding value: 40 gives 12 and 10 gives 4.5. Gain rises
    // with the brush and falls with breeding.
    for (const Case c : {Case {0, 0, 200, 2}, Case {0, 40, 100, 12}, Case {2, 10, 320, 4.5f}, Case {3, 0, 350, 2}}) {
        BrushingPanel *p = BrushingPanel::instance();
        p->Init(horse(c.breeding), c.brush);
        EXPECT_FLOAT_EQ(p->happyIncrease, c.gain) << c.brush << "/" << c.breeding;
        EXPECT_FLOAT_EQ(p->Drain(), c.drain);
        p->happy = 50;
        // Just past half a second, so exactly one drain step has been taken.
        Tweens::instance().advance(0.51);
        EXPECT_FLOAT_EQ(p->happy, 50 - c.drain);
        p->Close();
        Tweens::instance().advance(2);
        EXPECT_FLOAT_EQ(p->happy, 50 - c.drain); // no drain once closed
    }
}

TEST_F(BrushingPanelTest, StrokesAreJudgedByLengthPaceAndZone)
{
    BrushingPanel *p = BrushingPanel::instance();
    // At the reference width, picture pixels count one to one in the length check.
    p->SetHorseRect(BrushingPanel::kReferenceWidth, 300);
    p->Init(horse(0), 0);
    struct Case { double length; int ms; const char *feedback; };
    for (const Case c : {Case {20, 1000, "Longer"}, Case {150, 1000, "Shorter"}, Case {60, 300, "Slower"}, Case {60, 2500, "Faster"}}) {
        p->happy = 500;
        stroke(p, {100, 100}, {100 + c.length, 100}, c.ms);
        EXPECT_EQ(p->feedbackText(), c.feedback) << c.length << " px in " << c.ms << " ms";
        // A bad stroke costs a third of the gain: 200 / 3 is about 66.67.
        EXPECT_NEAR(p->happy, 500 - 200.0 / 3, 0.01);
    }
    // A failed stroke that empties the bar resets the zones too.
    p->happy = 0;
    p->zones = {1, 1, 1, 1, 1};
    stroke(p, {100, 100}, {110, 100}, 1000);
    EXPECT_EQ(p->happy, 0);
    EXPECT_EQ(p->zones, (std::array<float, 5> {0, 0, 0, 0, 0}));

    // The first good stroke earns the full gain; the same zone again a fifth of it.
    const QPointF head(0.85 * 400, 0.2 * 300);
    stroke(p, head - QPointF(30, 0), head + QPointF(30, 0), 1000);
    EXPECT_EQ(p->feedbackText(), "");
    EXPECT_FLOAT_EQ(p->happy, 200);
    EXPECT_EQ(p->zones[0], 1);
    stroke(p, head - QPointF(30, 0), head + QPointF(30, 0), 1000);
    // 200 from the first stroke plus 200 / 5 = 40 for the repeat.
    EXPECT_FLOAT_EQ(p->happy, 240);
    // Off the horse counts in the last zone.
    EXPECT_EQ(p->GetZone({-50, -50}), -1);
    // GetZone returns -1 here, which must not be used as an index; the stroke is booked under
    // index 4.
    stroke(p, {-80, -50}, {-20, -50}, 1000);
    EXPECT_EQ(p->zones[4], 1);

    // A bigger picture judges the same stroke at its own scale.
    p->SetHorseRect(800, 600);
    p->happy = 500;
    stroke(p, {100, 100}, {140, 100}, 1000); // 20 reference pixels
    EXPECT_EQ(p->feedbackText(), "Longer");
}

TEST_F(BrushingPanelTest, WinningReportsTheBrushingAndShowsThePay)
{
    BrushingPanel *p = BrushingPanel::instance();
    RunnerPtr h = horse(0);
    p->Init(h, 0);
    // 950 plus a full gain of 200 passes the 1000 needed to win.
    p->happy = 950;
    stroke(p, {100, 100}, {160, 100}, 1000);
    ASSERT_TRUE(p->won());
    EXPECT_EQ(p->title(), "Brushing Complete!");
    EXPECT_TRUE(http().last().url.toString().contains("brush-horse2.php?pro=1&h=77&"));
    // No drain and no more strokes after the win.
    Tweens::instance().advance(3);
    EXPECT_GE(p->happy, 1000);
    const size_t sent = http().sent().size();
    stroke(p, {100, 100}, {160, 100}, 1000);
    EXPECT_EQ(http().sent().size(), sent);
    EXPECT_TRUE(p->closeOverlayShown());

    http().replyMatching("brush-horse2.php", R"({"success":"1","happy":"60","brushcash":"250","brushhay":"5"})");
    EXPECT_EQ(h->happy, 60);
    EXPECT_FALSE(h->brush);
    EXPECT_EQ(p->earnings(), "You earned $250 and 5 Dizaza Zov");

    // A refused win changes nothing on the horse.
    RunnerPtr other = horse(0);
    other->id = 78;
    p->Init(other, 0);
    p->happy = 999;
    stroke(p, {100, 100}, {160, 100}, 1000);
    http().replyMatching("brush-horse2.php", R"({"message":"You can only brush the horses of your friends."})");
    // The flag is cleared by a successful reply and not by the win itself, so this horse can still
    // be brushed.
    EXPECT_TRUE(other->brush);
    EXPECT_FALSE(p->earningsShown());
}
