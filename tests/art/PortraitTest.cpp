/*
 * Checks how a horse's record turns into a portrait or a standing picture, and how both blink over
 * time. Records come from horse(), and time passes only when a test moves the shared FrameTicker
 * on, so waits of many seconds run at once and in fixed steps. Pictures are compared either pixel
 * by pixel or with the frame that the art library draws for the same look. The tweens live in one
 * shared instance, which the fixture empties after each test.
 */
#include <gtest/gtest.h>

#include <random>

#include <QDate>

#include "art/ArtLibrary.h"
#include "art/HorseStanding.h"
#include "art/RunnerPortrait.h"
#include "model/RunnerData.h"
#include "platform/FrameTicker.h"
#include "platform/SpriteEffects.h"
#include "platform/Tweens.h"

using namespace qm;

namespace {

// Gives every test horse the same two coat colours, so that two pictures differ only through the
// arguments passed in.
RunnerData horse(int64_t id, int gender, int alive = 1, int group = 0)
{
    RunnerData r;
    r.id = id;
    r.gender = gender;
    r.alive = alive;
    r.group = group;
    r.col1 = QColor(150, 100, 60);
    r.col2 = QColor(40, 30, 20);
    return r;
}

// Moves time on in steps of 0.05 s, so a request is rounded up to whole steps; one big step would
// not exercise the blink cycle the way running frames do.
void advance(double seconds)
{
    // Frame by frame, as the game runs.
    for (double t = 0; t < seconds; t += 0.05)
        FrameTicker::instance().advance(0.05);
}

// Clears the shared tweens after each test, so that blinking started by one test does not run on
// into the next.
class PortraitTest : public ::testing::Test
{
protected:
    void TearDown() override { Tweens::instance().clear(); }
};

} // namespace

TEST_F(PortraitTest, BackgroundHaloAndHatFollowTheRecord)
{
    // The background follows the group alone: 2 is green, 1 yellow, while 0 and 4 share the blue.
    // The halo shows for alive 0 and 2 but not for 1 and 5, and only gender 1 brings a hat.
    const struct
    {
        int group, alive, gender;
        QColor bg;
        bool halo;
        QString hat;
    } table[] = {
        {2, 1, 3, QColor(0x49, 0xDA, 0x41), false, {}},
        {1, 1, 1, QColor(0xFD, 0xFF, 0x5D), false, QStringLiteral("hat_0")},
        {0, 0, 2, QColor(0x71, 0xCC, 0xD6), true, {}},
        {4, 2, 1, QColor(0x71, 0xCC, 0xD6), true, QStringLiteral("hat_0")},
        {1, 5, 3, QColor(0xFD, 0xFF, 0x5D), false, {}}, // sold: no halo
    };
    for (const auto &t : table) {
        RunnerPortrait p;
        p.Init(horse(7, t.gender, t.alive, t.group), true, false);
        EXPECT_EQ(p.backgroundColor(), t.bg) << t.group;
        EXPECT_EQ(p.haloShown(), t.halo) << t.alive;
        EXPECT_EQ(p.hatName(), t.hat) << t.gender;
        EXPECT_FALSE(p.genderShown());
    }
    // A view without a halo or hat image shows neither.
    RunnerPortrait bare;
    bare.setProperty("hasHalo", false);
    bare.setProperty("hasHat", false);
    // Going by the table, gender 1 brings hat_0 and alive 0 a halo, so their absence here is down
    // to the two flags, which are set before Init.
    bare.Init(horse(7, 1, 0), true, true);
    EXPECT_FALSE(bare.haloShown());
    EXPECT_TRUE(bare.hatName().isEmpty());
    bare.ShowBirthdayHat();
    EXPECT_TRUE(bare.hatName().isEmpty());
}

TEST_F(PortraitTest, HaloAndBackgroundShowInThePicture)
{
    // The two records differ only in alive, so a golden pixel found in one picture and not in the
    // other belongs to the halo.
    RunnerPortrait alive, gone;
    alive.Init(horse(3, 3, 1, 2), true, false);
    gone.Init(horse(3, 3, 0, 2), true, false);
    const QImage a = fx::toArgb(alive.currentImage()), g = fx::toArgb(gone.currentImage());
    EXPECT_EQ(a.size(), art::kPortraitSize);
    int golden = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = g.pixel(x, y);
            // The comparison with the living horse keeps golden pixels common to both pictures out
            // of the count; the whole condition adds 0 or 1.
            golden += a.pixel(x, y) != p && qRed(p) > 200 && qGreen(p) > 140 && qBlue(p) < 140;
        }
    EXPECT_GT(golden, 50);
    // The corner shows the group's green backdrop.
    const QRgb corner = a.pixel(10, a.height() / 2);
    EXPECT_GT(qGreen(corner), qRed(corner));
    EXPECT_GT(qGreen(corner), qBlue(corner));
}

TEST_F(PortraitTest, BirthdayHatIsFixedPerHorse)
{
    // Same seed for ids equal modulo 1e9, on every run.
    const art::BirthdayHat a = art::birthdayHat(42), b = art::birthdayHat(1000000042);
    // 1000000042 modulo 1e9 is 42, so both ids must give the same hat and the same two colours.
    EXPECT_EQ(a.hat, b.hat);
    EXPECT_EQ(a.base, b.base);
    EXPECT_EQ(a.second, b.second);

    // The draws in order from the standard generator: hat 1..3, hue 0..20, saturation and value 5..10.
    std::mt19937 mt(42);
    auto draw = [&](int lo, int hi) {
        // Splits the generator's 32-bit range into equal parts. For draw(1, 3) a part is
        // 1431655765 wide: 2000000000 gives 1 + 1 = 2, while the top value 4294967295 gives 1 + 3
        // = 4, which min() brings back to 3.
        return std::min(hi, lo + int(std::floor(double(mt()) / (4294967295.0 / (hi - lo + 1)))));
    };
    // Declarators in one declaration are evaluated from left to right, so the generator is used in
    // the order hat, hue, saturation, value. Reordering them changes all the expected results.
    const int hat = draw(1, 3), hue = draw(0, 20), sat = draw(5, 10), val = draw(5, 10);
    EXPECT_EQ(a.hat, hat);
    // Hue 20 of 20 is a full turn and means the same red as 0, so it is written as 0. Saturation
    // and value run from 0.5 to 1.
    const QColor expected = QColor::fromHsvF(hue == 20 ? 0.f : hue / 20.f, sat / 10.f, val / 10.f);
    EXPECT_EQ(a.base, expected);
    EXPECT_NE(a.second, a.base);

    for (int64_t id : {1, 7, 99, 123456789})
        EXPECT_TRUE(art::birthdayHat(id).hat >= 1 && art::birthdayHat(id).hat <= 3) << id;

    RunnerPortrait p;
    p.Init(horse(42, 3), true, false);
    p.ShowBirthdayHat();
    EXPECT_EQ(p.hatName(), QStringLiteral("birthday%1").arg(hat));
    // Both day and month count: the day before and the same day a month earlier are refused.
    EXPECT_TRUE(RunnerPortrait::IsBirthday(QDate(2026, 12, 16)));
    EXPECT_FALSE(RunnerPortrait::IsBirthday(QDate(2026, 12, 15)));
    EXPECT_FALSE(RunnerPortrait::IsBirthday(QDate(2026, 11, 16)));
}

TEST_F(PortraitTest, PortraitsBlinkIndependently)
{
    // Two views of the same horse (stall slot and detail panel) both keep blinking.
    RunnerPortrait slot, detail;
    slot.Init(horse(5, 3), true, false);
    detail.Init(horse(5, 3), true, false);
    EXPECT_TRUE(slot.eyesOpen());
    int slotBlinks = 0, detailBlinks = 0;
    // The signal comes for opening as well as closing; adding !eyesOpen() counts the closings
    // only.
    QObject::connect(&slot, &RunnerPortrait::eyesChanged, [&] { slotBlinks += !slot.eyesOpen(); });
    QObject::connect(&detail, &RunnerPortrait::eyesChanged, [&] { detailBlinks += !detail.eyesOpen(); });
    advance(5.1); // the longest open wait is 5 s
    EXPECT_GE(slotBlinks, 1);
    EXPECT_GE(detailBlinks, 1);
    // By now 17.1 s have passed. Three open waits take at most 15 s, which leaves about 2 s for
    // the two closed spells between them.
    advance(12);
    EXPECT_GE(slotBlinks, 3);
    EXPECT_GE(detailBlinks, 3);
    // A portrait that never had an Init still has a picture to draw.
    const QImage open = RunnerPortrait().currentImage();
    EXPECT_FALSE(open.isNull());
}

TEST_F(PortraitTest, StandingHorseBlinksOnlyWhileShown)
{
    HorseStanding h;
    h.Init(horse(9, 2));
    int closes = 0;
    QObject::connect(&h, &HorseStanding::eyesChanged, [&] { closes += !h.eyesOpen(); });
    // The first blink comes within 7 s and lasts under a second; the next waits at least 3 s.
    double t = 0;
    // Stops at the first closing, so the 0.85 s below are measured from that moment.
    for (; closes == 0 && t < 7.1; t += 0.05)
        FrameTicker::instance().advance(0.05);
    EXPECT_EQ(closes, 1);
    // Long enough for the blink to end and far too short for the next one, which is at least 3 s
    // away.
    advance(0.85);
    EXPECT_TRUE(h.eyesOpen());

    h.setVisible(false);
    advance(20);
    EXPECT_LE(closes, 2); // at most the blink already under way
    EXPECT_TRUE(h.eyesOpen());
    const int before = closes;
    // 20 s would hold at least two of the longest waits, so an unchanged count shows that the
    // cycle has stopped, not that it is merely waiting.
    advance(20);
    EXPECT_EQ(closes, before);

    // A new Init starts the cycle again; the brushing game can shut the eyes itself.
    h.setVisible(true);
    h.Init();
    advance(7.1);
    EXPECT_GT(closes, before);
    h.CloseEyes();
    EXPECT_FALSE(h.eyesOpen());
    h.OpenEyes();
    EXPECT_TRUE(h.eyesOpen());
}

TEST_F(PortraitTest, StandingHorseIsTheTrackPicture)
{
    RunnerData r = horse(11, 3);
    r.col3 = QColor(255, 255, 255);
    r.col4 = QColor(0, 0, 0);
    r.col5 = QColor(200, 0, 0);
    r.saddle = 4;
    HorseStanding h;
    // Set before Init, which has to leave it alone: the look compared below expects number 3
    // although the record is never given one.
    h.setNumber(3);
    h.Init(r);
    art::RunnerLook look;
    look.col1 = r.col1;
    look.col2 = r.col2;
    look.col3 = r.col3;
    look.col4 = r.col4;
    look.col5 = r.col5;
    look.saddle = 4;
    look.number = 3;
    EXPECT_EQ(h.look(), look);
    EXPECT_EQ(h.currentImage(), art::runnerFrame(look, art::Pose::Standing));
    h.CloseEyes();
    EXPECT_EQ(h.currentImage(), art::runnerFrame(look, art::Pose::Blinking));
    h.setProperty("hasSaddle", false);
    // The eyes are still shut here, so the pose is the same and the difference comes from the
    // saddle.
    EXPECT_NE(h.currentImage(), art::runnerFrame(look, art::Pose::Blinking));
}
