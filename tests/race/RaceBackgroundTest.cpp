/*
 * Checks that a track's scenery is a repeatable function of its seed and that pieces and signs
 * turn up in the right places as the camera moves. RaceBackground holds its state in statics, so
 * Generate resets it, builds a track and returns a copy that survives the next build. Drive
 * carries on from whatever Generate left behind, so it has to run after it. Placing something
 * takes its entry off a location deque, which is why the tests look both at the deques and at what
 * is already placed.
 */
#include <gtest/gtest.h>

#include "core/Config.h"
#include "race/RaceBackground.h"
#include "race/WeatherController.h"
#include "util/Utils.h"

using qm::RaceBackground;

namespace {

constexpr float kCamWidth = 560.0f * 16 / 9;

struct Snapshot
{
    int fence, background;
    std::vector<QString> pieces;
    std::deque<float> back, front, signs;
    int signSprite;
    bool operator==(const Snapshot &) const = default;
};

// The scenery seed comes from the track name alone, while the race id goes in modulo 20000.
// Passing kCamWidth as the last argument means that entries already in view are placed during the
// build and are missing from the returned deques.
Snapshot Generate(const QString &track, int raceId, int length = 2000, int style = 0)
{
    RaceBackground::Reset();
    RaceBackground::GenerateScenery(qm::Utils::GetSeedFromString(track), raceId % 20000, length, style, kCamWidth);
    // The values follow the member order of Snapshot. Three of them are deques of one type, so
    // reordering those members would swap them without a compile error.
    Snapshot s{RaceBackground::fence, RaceBackground::currentBackground, {}, RaceBackground::scen1Loc,
               RaceBackground::scen2Loc, RaceBackground::signLoc, RaceBackground::signPost.sprite};
    for (const auto &p : RaceBackground::scenPool1)
        s.pieces.push_back(p.name);
    for (const auto &p : RaceBackground::scenPool2)
        s.pieces.push_back(p.name);
    return s;
}

// Walks the camera down the whole track as the race view does and collects every placement.
std::vector<qm::ScenePiece> Drive(float length)
{
    std::vector<qm::ScenePiece> placed;
    auto collect = [&placed](const auto &pool) {
        for (const auto &p : pool)
            if (p.x != RaceBackground::parkedX)
                placed.push_back(p);
    };
    for (float x = 0; x < length * 1.6f; x += 40) {
        // A change in either deque's size is the sign that something was placed. Both pools are
        // then copied whole, so a piece may be collected more than once, which does no harm to
        // checks made piece by piece.
        const auto before1 = RaceBackground::scen1Loc.size(), before2 = RaceBackground::scen2Loc.size();
        RaceBackground::DisplayScenery(kCamWidth, -(kCamWidth * 0.5f + x));
        if (RaceBackground::scen1Loc.size() != before1 || RaceBackground::scen2Loc.size() != before2) {
            collect(RaceBackground::scenPool1);
            collect(RaceBackground::scenPool2);
        }
    }
    return placed;
}

} // namespace

TEST(RaceBackground, SameTrackLooksTheSameWhileTheWeatherChanges)
{
    const Snapshot a = Generate("Willowmere Downs", 1234);
    const int weatherA = RaceBackground::weather;
    // Compares the next raw draw rather than the weather itself, because two different ids may
    // well end up with the same weather.
    const uint32_t nextA = RaceBackground::mtWeather.next();
    const Snapshot b = Generate("Willowmere Downs", 5678);
    const uint32_t nextB = RaceBackground::mtWeather.next();
    EXPECT_EQ(a, b);
    EXPECT_NE(nextA, nextB); // a different race id seeds a different weather
    const Snapshot c = Generate("Willowmere Downs", 21234); // the same id modulo 20000
    EXPECT_EQ(RaceBackground::weather, weatherA);
    EXPECT_EQ(a, c);
    EXPECT_NE(Generate("Brackenfold Park", 1234), a);
}

TEST(RaceBackground, DrawsFollowTheDocumentedOrder)
{
    // Replays the draws by hand for one seed and compares.
    const int seed = qm::Utils::GetSeedFromString("Hollow Fen");
    qm::MT19937 mt{uint32_t(seed)};
    const int fence = mt.MT_rand(1, 3) - 1;
    const int bgN = mt.MT_rand(1, 6);
    std::vector<QString> names;
    for (int i = 0; i < 4; ++i)
        names.push_back(QStringLiteral("scenery%1").arg(mt.MT_rand(1, 3)));
    for (int i = 0; i < 5; ++i)
        names.push_back(QStringLiteral("scenery%1").arg(mt.MT_rand(4, 7)));
    const int sign = mt.MT_rand(0, 2);
    const int c = mt.MT_rand(600, 1500);
    const int d = mt.MT_rand(500, 1500);
    const float L = 1500 * 1.6f;
    std::deque<float> back, front;
    // The condition is tested before the step, so the last entry may overshoot: with L = 2400 the
    // loop goes on while e is below 2100, and e = 2000 still moves to 2300 or more.
    for (float e = -300; e < L - 300;) {
        e += float(mt.MT_rand(300, c));
        // Clears the stretch after the start: 600 becomes 1300, while exactly 500 or 1000 stays.
        // The next gap is counted from the shifted position.
        if (e > 500 && e < 1000)
            e += 700;
        back.push_back(e);
    }
    // Both rows draw from one generator, so the back row has to be complete before the first front
    // gap is drawn.
    for (float f = -300; f < L - 300;) {
        f += float(mt.MT_rand(150, d));
        if (f > 500 && f < 1000)
            f += 700;
        front.push_back(f);
    }

    RaceBackground::Reset();
    // A camera far to the left: nothing is displayed, so the lists stay whole.
    RaceBackground::GenerateScenery(seed, 7, 1500, 0, -100000);
    EXPECT_EQ(RaceBackground::fence, fence);
    EXPECT_EQ(RaceBackground::currentBackground, bgN);
    EXPECT_EQ(RaceBackground::signPost.sprite, sign);
    EXPECT_EQ(RaceBackground::scen1Loc, back);
    EXPECT_EQ(RaceBackground::scen2Loc, front);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(RaceBackground::scenPool1[size_t(i)].name, names[size_t(i)]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RaceBackground::scenPool2[size_t(i)].name, names[size_t(4 + i)]);
    // With L = 2400 these are -2400, -800 and 800, in the order the camera reaches them.
    EXPECT_EQ(RaceBackground::signLoc, (std::deque<float>{L - 4800, L - 3200, L - 1600}));
}

TEST(RaceBackground, NoPieceStandsJustAfterTheStart)
{
    for (const char *track : {"Willowmere Downs", "Brackenfold Park", "Hollow Fen", "Saltmarsh Cup", "Oakridge"}) {
        Generate(track, 3, 3000);
        for (float e : RaceBackground::scen1Loc)
            EXPECT_FALSE(e > 500 && e < 1000) << track << " " << e;
        for (float f : RaceBackground::scen2Loc)
            EXPECT_FALSE(f > 500 && f < 1000) << track << " " << f;
        // Entries placed during Generate have already left the deques, so the placed pieces need
        // the same check.
        for (const auto &p : Drive(3000))
            EXPECT_FALSE(p.x > 500 && p.x < 1000) << track << " " << p.x;
    }
}

TEST(RaceBackground, SnowTrackHasWinterPiecesAndSnow)
{
    Generate("Frostholm", 42, 2000, 7);
    EXPECT_EQ(RaceBackground::currentBackground, 7);
    EXPECT_EQ(RaceBackground::weather, 3);
    EXPECT_EQ(qm::WeatherController::instance()->weather, 3);
    for (const auto &p : RaceBackground::scenPool1)
        EXPECT_TRUE(p.name == "scenery8" || p.name == "scenery9") << p.name.toStdString();
    for (const auto &p : RaceBackground::scenPool2)
        EXPECT_TRUE(p.name == "scenery10" || p.name == "scenery11") << p.name.toStdString();
    for (const auto &t : RaceBackground::bg)
        EXPECT_EQ(t.name, "racetrack7");
    EXPECT_EQ(RaceBackground::bg[3].x, 1680.0f);
}

TEST(RaceBackground, SignsCountDownAndAShortRaceShowsThemAtOnce)
{
    // The view offset is -(half the camera width + left edge), so this one puts the left edge 1.2
    // camera widths before x. A sign standing exactly at x is already placed at that offset.
    auto threshold = [](float x) { RaceBackground::DisplayScenery(kCamWidth, 0.7f * kCamWidth - x); };
    Generate("Willowmere Downs", 1, 4000); // L = 6400: signs at 1600, 3200, 4800
    EXPECT_EQ(RaceBackground::signLoc.size(), 3u);
    EXPECT_EQ(RaceBackground::signPost.x, RaceBackground::parkedX);
    threshold(1600);
    EXPECT_EQ(RaceBackground::signPost.text, "3");
    EXPECT_EQ(RaceBackground::signPost.x, 1600.0f);
    // One jump passes the signs at 3200 and 4800 together. There is a single sign post, so it ends
    // up showing the later one, 1600 units before the end.
    threshold(6400);
    EXPECT_TRUE(RaceBackground::signLoc.empty());
    EXPECT_EQ(RaceBackground::signPost.text, "1");
    EXPECT_EQ(RaceBackground::signPost.x, 4800.0f);

    Generate("Willowmere Downs", 1, 1000); // L = 1600: -3200, -1600 and 0, all on screen already
    EXPECT_TRUE(RaceBackground::signLoc.empty());
    EXPECT_EQ(RaceBackground::signPost.text, "1");
    EXPECT_EQ(RaceBackground::signPost.x, 0.0f);
}

TEST(RaceBackground, PiecesAreTransformedByNameAndPoolsAreReused)
{
    Generate("Willowmere Downs", 1, 4000);
    const auto placed = Drive(4000);
    // Stops the test if too little was collected, since the loop below would pass on an empty list
    // without checking anything.
    ASSERT_GT(placed.size(), 9u);
    for (const auto &p : placed) {
        const float s = std::abs(p.scaleX);
        EXPECT_EQ(s, p.scaleY);
        EXPECT_EQ(p.z, -1.0f);
        const int n = p.name.mid(7).toInt();
        if (n <= 3) {
            EXPECT_TRUE(p.y >= 25 && p.y <= 55) << n;
        }
        if (n == 4) {
            EXPECT_TRUE(p.y >= -5 && p.y <= 5);
        }
        if (n == 7) {
            EXPECT_TRUE(p.y >= -10 && p.y <= 0);
        }
        if (n == 4 || n == 6) {
            EXPECT_TRUE(s >= 0.7f && s <= 1.2f);
        }
    }
    // A piece of an unknown name is scaled near 1 and neither lifted nor mirrored.
    qm::ScenePiece odd;
    odd.name = "scenery99";
    odd.exists = true;
    RaceBackground::TransformScenery(odd, 1234);
    EXPECT_EQ(odd.y, 0.0f);
    EXPECT_GT(odd.scaleX, 0.0f);
    EXPECT_GE(odd.scaleX, 0.99f);
    EXPECT_EQ(odd.x, 1234.0f);
}

TEST(RaceBackground, SameBackgroundKeepsItsTilesAndDestroyForgetsIt)
{
    Generate("Willowmere Downs", 1);
    const int n = RaceBackground::currentBackground;
    RaceBackground::bg[0].x = 99; // a mark: reloading would put the tile back at 0
    RaceBackground::LoadBackground(n);
    EXPECT_EQ(RaceBackground::bg[0].x, 99.0f);
    // Forgetting the number makes the next LoadBackground(n) count as a change, so the tiles are
    // laid out afresh.
    RaceBackground::Destroy();
    EXPECT_EQ(RaceBackground::currentBackground, -1);
    RaceBackground::LoadBackground(n);
    EXPECT_EQ(RaceBackground::bg[0].x, 0.0f);
}
