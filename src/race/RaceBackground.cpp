/*
 * Dresses the track from two seeds, one for the scenery and one for the weather. GenerateScenery
 * reseeds both generators, fills the pools and queues positions along the track in rising order;
 * DisplayScenery takes positions off the queues as they come into view and moves the next pool
 * piece to each. TransformScenery draws from the same scenery generator, so the order of draws is
 * part of the result: adding, removing or moving one changes what follows for the same seed.
 */
#include "race/RaceBackground.h"

#include <algorithm>

#include "core/Config.h"
#include "platform/Log.h"
#include "race/WeatherController.h"

namespace qm {

void RaceBackground::GenerateScenery(int scenerySeed, int weatherSeed, int raceLength, int style, float camWidth,
                                     float camH)
{
    trackStyle = style;
    camHeight = camH;
    // A length from the server that no race has would only flood the position lists.
    const float L = std::clamp(float(raceLength), 0.0f, 100000.0f) * Config::raceLengthScale;
    mtScenery.seed(uint32_t(scenerySeed));
    mtWeather.seed(uint32_t(weatherSeed));

    fence = mtScenery.MT_rand(1, 3) - 1;
    // The background number is drawn for trackStyle 7 too, although LoadBackground then replaces
    // it with 7, so the later scenery draws keep their place in the sequence.
    LoadBackground(mtScenery.MT_rand(1, 6));

    scen1Loc.clear();
    scen2Loc.clear();
    signLoc.clear();
    scenPool1Pointer = 0;
    scenPool2Pointer = 0;

    // Weather first: its further draws come from its own generator.
    const int r = mtWeather.MT_rand(0, 100);
    // The roll is cut into bands: 60 is above 49 but not above 69 and gives 2. Background 7 takes
    // 3 whatever the roll, which has been drawn by then all the same.
    int w;
    if (currentBackground == 7)
        w = 3;
    else if (r <= 29)
        w = 0;
    else if (r <= 49)
        w = 1;
    else if (r <= 69)
        w = 2;
    else if (r <= 74)
        w = 3;
    else if (r <= 87)
        w = 4;
    else
        w = 5;
    weather = w;
    WeatherController::instance()->Init(mtWeather, w);

    const bool winter = currentBackground == 7;
    for (ScenePiece &p : scenPool1) {
        // On the winter track this first draw is thrown away and a second one picks the piece.
        // Skipping the first would shift the draws after it and change the scenery of a given
        // seed.
        int q = mtScenery.MT_rand(1, 3);
        if (winter)
            q = mtScenery.MT_rand(8, 9);
        p = ScenePiece{};
        p.name = QStringLiteral("scenery%1").arg(q);
        p.exists = true;
    }
    for (ScenePiece &p : scenPool2) {
        int q = mtScenery.MT_rand(4, 7);
        if (winter)
            q = mtScenery.MT_rand(10, 11);
        p = ScenePiece{};
        p.name = QStringLiteral("scenery%1").arg(q);
        p.exists = true;
    }
    // The pieces wait at parkedX until DisplayScenery gives them a place on the track.
    for (ScenePiece &p : scenPool1)
        p.x = parkedX, p.z = 0;
    for (ScenePiece &p : scenPool2)
        p.x = parkedX, p.z = 0;

    signPost = SignPost{};
    signPost.x = parkedX;
    signPost.sprite = mtScenery.MT_rand(0, signPostSpriteCount - 1);

    // c and d are the widest gaps of the two layers, drawn once per race, so some tracks are
    // denser than others. With c at 900, the first layer's gaps run from 300 to 900.
    const int c = mtScenery.MT_rand(600, 1500);
    const int d = mtScenery.MT_rand(500, 1500);
    // The stretch just after the start (500 to 1000) stays free for the gates and the field.
    float e = -300;
    // A position of 750 falls in the free stretch and becomes 1450. The loop ends with the first
    // position at or past L - 300; with L at 0 it does not run and the layer stays empty.
    while (e < L - 300) {
        e += float(mtScenery.MT_rand(300, c));
        if (e > 500 && e < 1000)
            e += 700;
        scen1Loc.push_back(e);
    }
    float f = -300;
    while (f < L - 300) {
        f += float(mtScenery.MT_rand(150, d));
        if (f > 500 && f < 1000)
            f += 700;
        scen2Loc.push_back(f);
    }
    signLoc = {L - 4800, L - 3200, L - 1600};

    // The view stands at the start: its world x is -(camWidth / 2).
    DisplayScenery(camWidth, -(camWidth * 0.5f));
}

void RaceBackground::DisplayScenery(float camWidth, float viewWorldX)
{
    // The threshold grows as viewWorldX falls. With camWidth 1000 at the start, viewWorldX is -500
    // and the threshold is about 1200.
    const float threshold = 0.7f * camWidth - viewWorldX;
    auto layer = [threshold](std::deque<float> &locs, auto &pool, int &pointer) {
        // Testing the front is enough because the positions were queued in rising order.
        while (!locs.empty() && locs.front() <= threshold) {
            const float x = locs.front();
            locs.pop_front();
            ScenePiece &piece = pool[size_t(pointer)];
            if (piece.exists)
                TransformScenery(piece, x);
            // The pool is used as a ring: with four pieces, the fifth position takes the first
            // piece away from its old place.
            pointer = (pointer + 1) % int(pool.size());
        }
    };
    layer(scen1Loc, scenPool1, scenPool1Pointer);
    layer(scen2Loc, scenPool2, scenPool2Pointer);
    while (!signLoc.empty() && signLoc.front() <= threshold) {
        // The size is read before the pop, so the one shared post shows 3, then 2, then 1 as the
        // end of the race comes nearer.
        signPost.text = QString::number(signLoc.size());
        signPost.x = signLoc.front();
        signPost.z = 0;
        signLoc.pop_front();
    }
}

void RaceBackground::TransformScenery(ScenePiece &piece, float x)
{
    MT19937 &mt = mtScenery;
    const QString &n = piece.name;
    float y = 0;
    int flip = 0, s = 100;
    if (n == QLatin1String("scenery1") || n == QLatin1String("scenery2")) {
        y = float(mt.MT_rand(0, 30) + 25);
        flip = mt.MT_rand(0, 100);
        s = mt.MT_rand(100, 130);
    } else if (n == QLatin1String("scenery3")) {
        y = float(mt.MT_rand(0, 30) + 25);
        flip = mt.MT_rand(0, 75);
        s = mt.MT_rand(95, 125);
    } else if (n == QLatin1String("scenery4")) {
        y = float(mt.MT_rand(0, 10) - 5);
        flip = mt.MT_rand(0, 100);
        s = mt.MT_rand(70, 120);
    } else if (n == QLatin1String("scenery5")) {
        y = float(mt.MT_rand(0, 10));
        flip = mt.MT_rand(0, 100);
        s = mt.MT_rand(100, 130);
    } else if (n == QLatin1String("scenery6") || n == QLatin1String("scenery10")) {
        y = float(mt.MT_rand(0, 10));
        flip = mt.MT_rand(0, 100);
        s = mt.MT_rand(70, 100);
    } else if (n == QLatin1String("scenery7")) {
        y = float(mt.MT_rand(0, 10) - 10);
        flip = mt.MT_rand(0, 100);
        s = mt.MT_rand(90, 110);
    } else if (n == QLatin1String("scenery8") || n == QLatin1String("scenery9")) {
        y = camHeight * 0.1f;
        flip = mt.MT_rand(0, 75);
        s = mt.MT_rand(90, 140);
    } else if (n == QLatin1String("scenery11")) {
        flip = mt.MT_rand(0, 100);
        s = mt.MT_rand(80, 120);
    } else {
        s = mt.MT_rand(99, 100);
    }
    const float scale = float(s) / 100.0f;
    // The range of flip sets how often a piece is mirrored: about half the time for 0 to 100,
    // about a third for 0 to 75. A flip of 60 with s at 120 gives scaleX -1.2 and scaleY 1.2.
    piece.scaleX = flip > 50 ? -scale : scale;
    piece.scaleY = scale;
    piece.x = x;
    piece.y = y;
    piece.z = -1;
}

void RaceBackground::LoadBackground(int n)
{
    if (trackStyle == 7)
        n = 7;
    // The tiles are kept when the same background is asked for again.
    if (n == currentBackground && bg[0].exists && bg[1].exists)
        return;
    for (int i = 0; i < 4; ++i) {
        bg[size_t(i)] = ScenePiece{};
        bg[size_t(i)].name = QStringLiteral("racetrack%1").arg(n);
        bg[size_t(i)].exists = true;
        bg[size_t(i)].x = tileWidth * float(i);
        bg[size_t(i)].y = 0;
        bg[size_t(i)].z = 0;
    }
    currentBackground = n;
}

void RaceBackground::Destroy()
{
    // -1 matches no background number, so the next LoadBackground builds the tiles anew.
    currentBackground = -1;
    WeatherController::instance()->Close();
}

void RaceBackground::Reset()
{
    currentBackground = -1;
    bg = {};
    scenPool1 = {};
    scenPool2 = {};
    scen1Loc.clear();
    scen2Loc.clear();
    signLoc.clear();
    scenPool1Pointer = scenPool2Pointer = 0;
    signPost = SignPost{};
    fence = 0;
    weather = 0;
    trackStyle = 0;
}

} // namespace qm
