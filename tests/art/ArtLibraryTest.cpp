/*
 * Checks the drawn pictures by their properties, such as size, coloured area, lowest row or
 * matching edges, and by comparing one call with another, so no stored reference images are
 * needed. The helpers turn a picture to ARGB through fx::toArgb and scan it pixel by pixel, and
 * the tests set limits on what they find. Runner frames come from a shared cache, so those tests
 * compare its counters before and after a call or empty it first. The later tests reach the same
 * pictures through text ids and the QML image provider.
 */
#include <gtest/gtest.h>

#include <random>

#include <QImage>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTemporaryDir>

#include "art/ArtImageProvider.h"
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"
#include "art/RunnerLookData.h"
#include "model/RunnerData.h"
#include "platform/SpriteEffects.h"

using namespace qm;
using namespace qm::art;

namespace {

// A mark is a pixel where green or red is strictly the strongest channel. Greys tie and blues
// lose, so (120, 120, 120) and (90, 140, 200) are not marks, while (0, 180, 0) is.
bool marked(QRgb p)
{
    return qAlpha(p) > 0
        && (qGreen(p) > std::max(qRed(p), qBlue(p)) || qRed(p) > std::max(qGreen(p), qBlue(p)));
}

// Lowest row holding a fully opaque pixel (the soft shadow is never opaque).
int lowestOpaqueRow(const QImage &src)
{
    const QImage img = fx::toArgb(src);
    for (int y = img.height() - 1; y >= 0; --y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255)
                return y;
    return -1;
}

int countWhere(const QImage &src, const std::function<bool(QRgb)> &pred)
{
    const QImage img = fx::toArgb(src);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += pred(img.pixel(x, y));
    return n;
}

// Compares the first column with the last, as these meet when copies stand side by side. The
// result is the mean difference per channel, from 0 to 255: a gap of 20 in red alone on every row
// gives 5.
double edgeDifference(const QImage &src)
{
    const QImage img = fx::toArgb(src);
    double sum = 0;
    const int w = img.width();
    for (int y = 0; y < img.height(); ++y) {
        const QRgb a = img.pixel(0, y), b = img.pixel(w - 1, y);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
            + std::abs(qAlpha(a) - qAlpha(b));
    }
    return sum / img.height() / 4;
}

} // namespace

TEST(HorseTemplates, ColourSwapChangesExactlyTheMarkedPixels)
{
    // Colours with every channel lit, so nothing coloured can pass for a mark.
    const QColor coat(90, 140, 200), maneCol(210, 190, 170);
    std::vector<QImage> templates = {standing(true), standing(false)};
    for (int f = 0; f < gallopFrameCount(); ++f)
        templates.push_back(gallop(f));
    for (size_t i = 0; i < templates.size(); ++i) {
        const QImage tpl = fx::toArgb(templates[i]);
        const QImage out = fx::colorSwap(tpl, maneCol, coat);
        int greens = 0, reds = 0;
        for (int y = 0; y < tpl.height(); ++y)
            for (int x = 0; x < tpl.width(); ++x) {
                const QRgb before = tpl.pixel(x, y), after = out.pixel(x, y);
                greens += qAlpha(before) == 255 && qRed(before) == 0 && qBlue(before) == 0
                    && qGreen(before) > 100;
                reds += qAlpha(before) == 255 && qGreen(before) == 0 && qBlue(before) == 0
                    && qRed(before) > 100;
                // Works both ways: a mark that stays as it was fails, and so does an unmarked
                // pixel that changes.
                ASSERT_EQ(before != after, marked(before)) << "template " << i << " at " << x << "," << y;
                // Both new colours light all three channels, so a pixel with red or green alone
                // lit is a leftover mark.
                const bool pureShade = qAlpha(after) > 0
                    && ((qRed(after) == 0 && qBlue(after) == 0 && qGreen(after) > 0)
                        || (qGreen(after) == 0 && qBlue(after) == 0 && qRed(after) > 0));
                ASSERT_FALSE(pureShade) << "mark left at " << x << "," << y;
            }
        // Both areas are really there: a big coat and a visible mane and tail.
        EXPECT_GT(greens, 4000) << i;
        EXPECT_GT(reds, 500) << i;
    }
}

TEST(HorseTemplates, FramesShareSizeAnchorAndCycle)
{
    ASSERT_GE(gallopFrameCount(), 8);
    for (int f = 0; f < gallopFrameCount(); ++f) {
        const QImage img = gallop(f);
        ASSERT_EQ(img.size(), QSize(kFrameWidth, kFrameHeight));
        const int low = lowestOpaqueRow(img);
        // The hooves reach the hoof line and nothing hangs below it.
        EXPECT_LE(low, kAnchor.y()) << f;
        // A frame in mid-stride may hold its hooves up to 8 rows above the line; the standing
        // horse below gets only 3.
        EXPECT_GE(low, kAnchor.y() - 8) << f;
        // On the last frame f + 1 is past the end and wraps to frame 0, so this also compares the
        // two ends of the cycle.
        EXPECT_NE(img, gallop(f + 1)) << "frames " << f << " and " << f + 1 << " are the same";
    }
    EXPECT_EQ(gallop(-1), gallop(gallopFrameCount() - 1));
    EXPECT_EQ(gallop(gallopFrameCount()), gallop(0));
    const int low = lowestOpaqueRow(standing(true));
    EXPECT_GE(low, kAnchor.y() - 3);
    EXPECT_LE(low, kAnchor.y());
    EXPECT_NE(standing(true), standing(false));
}

TEST(Saddles, PatternsHoldOnlyPaletteIndices)
{
    ASSERT_GE(saddlePatternCount(), 16);
    std::vector<QImage> seen;
    for (int n = 0; n < saddlePatternCount(); ++n) {
        const QImage pat = fx::toArgb(saddlePattern(n));
        ASSERT_EQ(pat.size(), kSaddleSize);
        int main = 0;
        for (int y = 0; y < pat.height(); ++y)
            for (int x = 0; x < pat.width(); ++x) {
                const QRgb p = pat.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                ASSERT_EQ(qAlpha(p), 255) << "pattern " << n << " is smoothed at " << x << "," << y;
                // The red channel is a palette index, 1 to 13, not a colour. Smoothing would
                // invent indices: an edge blended between 4 and 12 reads as 8, which is the second
                // saddle colour.
                ASSERT_GE(qRed(p), 1);
                ASSERT_LE(qRed(p), 13);
                ASSERT_EQ(qGreen(p), 0);
                ASSERT_EQ(qBlue(p), 0);
                main += qRed(p) >= 1 && qRed(p) <= 4;
            }
        EXPECT_GT(main, 200) << "pattern " << n << " hardly shows the main colour";
        for (size_t k = 0; k < seen.size(); ++k)
            EXPECT_NE(pat, seen[k]) << "patterns " << k << " and " << n << " are the same";
        seen.push_back(pat);
    }
    // Out of range means pattern 0, not a wrap as with gallop, where -1 gives the last frame.
    EXPECT_EQ(saddlePattern(-1), saddlePattern(0));
    EXPECT_EQ(saddlePattern(saddlePatternCount()), saddlePattern(0));
}

TEST(Saddles, PaletteStripAndNumberLayouts)
{
    const QColor c3(100, 200, 50), c5(10, 20, 250);
    const QImage pal = saddlePalette(c3, c5);
    ASSERT_EQ(pal.width(), 256);
    EXPECT_EQ(qAlpha(pal.pixel(0, 0)), 0);
    // Entries 1 to 4 are 70, 80, 90 and 100 percent of the first colour, so (100, 200, 50) starts
    // as (70, 140, 35). Entries 5 and 8 are the two ends of the same scale for the second colour,
    // and 9 and 12 for white, where 70 percent of 255 is 178.5 and rounds up to 179.
    EXPECT_EQ(pal.pixel(1, 0), qRgba(70, 140, 35, 255));
    EXPECT_EQ(pal.pixel(2, 0), qRgba(80, 160, 40, 255));
    EXPECT_EQ(pal.pixel(3, 0), qRgba(90, 180, 45, 255));
    EXPECT_EQ(pal.pixel(4, 0), c3.rgb());
    EXPECT_EQ(pal.pixel(5, 0), qRgba(7, 14, 175, 255));
    EXPECT_EQ(pal.pixel(8, 0), c5.rgb());
    EXPECT_EQ(pal.pixel(9, 0), qRgba(179, 179, 179, 255));
    EXPECT_EQ(pal.pixel(12, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(pal.pixel(13, 0), qRgba(0, 0, 0, 255));

    // The coloured saddle uses only colours of the strip (smoothing aside, its opaque centre).
    const QImage s = fx::toArgb(saddle(7, c3, c5));
    const QRgb centre = s.pixel(s.width() / 4, s.height() / 2);
    EXPECT_TRUE(centre == pal.pixel(4, 0) || centre == pal.pixel(3, 0) || centre == pal.pixel(2, 0))
        << std::hex << centre;

    // The number moves aside on some patterns: to the lower right on 11 and the lower left on 13
    // to 15. Pattern 12 enlarges it and 3 leaves it in the middle.
    EXPECT_EQ(saddleNumberLayout(11).align, Qt::AlignRight | Qt::AlignBottom);
    EXPECT_GT(saddleNumberLayout(12).fontScale, 1.0);
    for (int n : {13, 14, 15})
        EXPECT_EQ(saddleNumberLayout(n).align, Qt::AlignLeft | Qt::AlignBottom) << n;
    EXPECT_EQ(saddleNumberLayout(3).align, Qt::AlignCenter);
}

TEST(RunnerFrames, SameLookSameCachedPicture)
{
    RunnerLook a;
    a.col1 = QColor(12, 34, 56);
    a.saddle = 5;
    a.number = 9;
    const QImage first = runnerFrame(a, Pose::Gallop, 3);
    // Counters are compared as differences, as earlier tests may have used the cache too.
    const CacheStats before = cacheStats();
    RunnerLook b = a; // an equal look made separately
    // The frame number is one whole cycle further on, so a hit needs the look compared by value
    // and the frame number wrapped before the lookup. Otherwise a miss would be added.
    const QImage again = runnerFrame(b, Pose::Gallop, 3 + gallopFrameCount());
    const CacheStats after = cacheStats();
    EXPECT_EQ(first, again);
    EXPECT_EQ(after.misses, before.misses);
    // Exactly one hit: a call to runnerFrame may add to the counter once, not once per layer.
    EXPECT_EQ(after.hits, before.hits + 1);

    // Every part of the look shows.
    RunnerLook c = a;
    c.col1 = QColor(200, 34, 56);
    EXPECT_NE(runnerFrame(c, Pose::Gallop, 3), first);
    c = a;
    c.number = 8;
    EXPECT_NE(runnerFrame(c, Pose::Gallop, 3), first);
    c = a;
    c.col3 = QColor(1, 2, 3);
    EXPECT_NE(runnerFrame(c, Pose::Gallop, 3), first);
    c = a;
    c.special = Special::Wings;
    EXPECT_NE(runnerFrame(c, Pose::Gallop, 3), first);
    EXPECT_NE(runnerFrame(a, Pose::Standing), runnerFrame(a, Pose::Blinking));
    // A pattern number past the last picture shows pattern 0.
    c = a;
    c.saddle = 99;
    RunnerLook zero = a;
    zero.saddle = 0;
    EXPECT_EQ(runnerFrame(c, Pose::Standing), runnerFrame(zero, Pose::Standing));
}

TEST(RunnerFrames, PreparedOnWorkersAsDrawnOneByOne)
{
    QList<RunnerLook> looks;
    for (int i = 0; i < 3; ++i) {
        RunnerLook l;
        l.col1 = QColor(40 + i * 60, 90, 30);
        l.saddle = 12 - i;
        l.number = i + 1;
        l.special = i == 1 ? Special::Lightning : Special::None;
        l.boosters = i == 2;
        looks << l;
    }
    clearCache();
    // The frames are read right after this call, so it has to return with the whole gallop of
    // every look in the cache.
    prepareRunnerFrames(looks);
    const CacheStats before = cacheStats();
    std::vector<QImage> prepared;
    for (const RunnerLook &l : looks)
        for (int f = 0; f < gallopFrameCount(); ++f)
            prepared.push_back(runnerFrame(l, Pose::Gallop, f));
    EXPECT_EQ(cacheStats().misses, before.misses); // all there already
    // Emptied again so that the second round really draws each frame anew, in the same order in
    // which k walks through the stored ones.
    clearCache();
    size_t k = 0;
    for (const RunnerLook &l : looks)
        for (int f = 0; f < gallopFrameCount(); ++f)
            EXPECT_EQ(runnerFrame(l, Pose::Gallop, f), prepared[k++])
                << l.key().toStdString() << " frame " << f;
}

TEST(RunnerFrames, LookKeyRoundTrips)
{
    RunnerLook l;
    l.col1 = QColor(1, 2, 3);
    l.col5 = QColor(250, 251, 252);
    l.saddle = 13;
    l.number = 16;
    l.fxID = 4;
    l.boosters = 2;
    for (Special s : {Special::None, Special::Wings, Special::Bird}) {
        l.special = s;
        bool ok = false;
        const RunnerLook back = RunnerLook::fromKey(l.key(), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(back, l);
        // Checked on its own, so a lost special shows even if the comparison above were to
        // overlook it.
        EXPECT_EQ(back.special, s);
    }
    // Starts as true, so that a parser which leaves the flag untouched fails the check.
    bool ok = true;
    RunnerLook::fromKey(QStringLiteral("zz-1-2"), &ok);
    EXPECT_FALSE(ok);
    ok = true;
    // This one has five colours and five numbers in place; only the first colour, with letters
    // outside hex, is wrong.
    RunnerLook::fromKey(QStringLiteral("xyzxyz-000000-000000-000000-000000-0-0-0-0-0"), &ok);
    EXPECT_FALSE(ok);
}

TEST(RunnerFrames, EffectRulesLaterOnesWin)
{
    auto strongRed
        = [](QRgb p) { return qAlpha(p) > 100 && qRed(p) > 200 && qGreen(p) < 70 && qBlue(p) < 70; };
    RunnerLook base;
    base.col1 = QColor(60, 120, 200); // no red in the coat
    base.col2 = QColor(40, 40, 90);
    // The plain horse has to score 0, or the counts after it could come from the coat rather than
    // the rim.
    const int plain = countWhere(detail::horseLayer(base, Pose::Gallop, 0), strongRed);
    EXPECT_EQ(plain, 0);

    RunnerLook boosted = base;
    boosted.boosters = 1;
    EXPECT_GT(countWhere(detail::horseLayer(boosted, Pose::Gallop, 0), strongRed), 300);

    // Colourless and blurred wins over the booster's red rim.
    RunnerLook grey = boosted;
    // The booster stays on in this copy, so a count of 0 shows that the effect replaces the red
    // rim. The leeway of 2 between channels allows for rounding in the greys.
    grey.fxID = 2;
    const QImage g = detail::horseLayer(grey, Pose::Gallop, 0);
    EXPECT_EQ(countWhere(g, strongRed), 0);
    EXPECT_EQ(countWhere(g,
                  [](QRgb p) {
                      return qAlpha(p) == 255
                          && (std::abs(qRed(p) - qGreen(p)) > 2 || std::abs(qGreen(p) - qBlue(p)) > 2);
                  }),
        0);

    // See-through: nothing of the horse is more than 30 % opaque, and the rim is green, not red.
    RunnerLook ghost = boosted;
    ghost.fxID = 1;
    const QImage h = detail::horseLayer(ghost, Pose::Gallop, 0);
    // 30 percent of 255 is 76.5, rounded up to 77.
    EXPECT_EQ(countWhere(h, [](QRgb p) { return qAlpha(p) > 77; }), 0);
    EXPECT_EQ(countWhere(h, strongRed), 0);

    // The fiery rim is white with a red-orange glow, and the booster's red rim is gone.
    RunnerLook fiery = boosted;
    fiery.fxID = 4;
    EXPECT_GT(
        countWhere(detail::horseLayer(fiery, Pose::Gallop, 0),
            [](QRgb p) { return qAlpha(p) == 255 && qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; }),
        300);
}

TEST(RunnerFrames, SpecialTemplateByRaceEffect)
{
    // Effects 1, 2 and 4 have no template of their own: the test above shows them as changes to
    // the horse layer itself.
    const struct
    {
        int fx;
        Special s;
    } table[] = {{5, Special::Wings}, {6, Special::Lightning}, {3, Special::Ornaments}, {7, Special::Bird},
        {0, Special::None}, {1, Special::None}, {2, Special::None}, {4, Special::None}};
    for (const auto &t : table)
        EXPECT_EQ(specialForFx(t.fx), t.s) << t.fx;
    for (int f = 0; f < birdFlyFrameCount(); ++f)
        EXPECT_EQ(birdFly(f).size(), kBirdSize);
    EXPECT_EQ(birdStand().size(), kBirdSize);
    EXPECT_EQ(wingFront(0).size(), QSize(kFrameWidth, kFrameHeight));
}

TEST(RunnerFrames, LookFromRecord)
{
    RunnerData r;
    r.col1 = QColor(10, 20, 30);
    r.col2 = QColor(40, 50, 60);
    r.col3 = QColor(70, 80, 90);
    // An invalid colour, so taking it over would show as a difference from the default col4.
    r.col4 = QColor(); // never read
    r.col5 = QColor(1, 2, 3, 100);
    r.saddle = 12;
    r.boosters = 3;
    const RunnerLook l = lookOf(r, 4, 6);
    EXPECT_EQ(l.col1, QColor(10, 20, 30));
    EXPECT_EQ(l.col3, QColor(70, 80, 90));
    EXPECT_EQ(l.col4, RunnerLook().col4);
    // QColor's comparison includes alpha, so this fails if the 100 from the record is kept.
    EXPECT_EQ(l.col5, QColor(1, 2, 3)); // opaque
    EXPECT_EQ(l.saddle, 12);
    EXPECT_EQ(l.number, 4);
    EXPECT_EQ(l.special, Special::Lightning);
    EXPECT_EQ(l.boosters, 3);
}

TEST(Track, TilesAndFencesJoinSeamlessly)
{
    for (int n = 1; n <= 7; ++n) {
        const QImage t = backgroundTile(n);
        ASSERT_EQ(t.size(), kTileSize) << n;
        // A small difference is allowed, as the two columns become neighbours and are not the same
        // column.
        EXPECT_LT(edgeDifference(t), 10.0) << "background " << n;
    }
    // Tile 0 falls back to tile 1, whereas scenery 0 in the next test gives a null image.
    EXPECT_EQ(backgroundTile(0), backgroundTile(1));
    EXPECT_NE(backgroundTile(7), backgroundTile(1));
    for (int s = 0; s < 3; ++s) {
        EXPECT_LT(edgeDifference(fenceBack(s)), 12.0) << "back fence " << s;
        EXPECT_LT(edgeDifference(fenceFront(s)), 12.0) << "front fence " << s;
    }
}

TEST(Track, EveryPieceIsThere)
{
    for (int n = 1; n <= 11; ++n)
        EXPECT_FALSE(scenery(n).isNull()) << n;
    EXPECT_TRUE(scenery(0).isNull());
    EXPECT_TRUE(scenery(12).isNull());
    EXPECT_EQ(billboardCount(), 7);
    for (int i = 0; i < billboardCount(); ++i)
        EXPECT_EQ(billboard(i).size(), kBillboardSize);
    EXPECT_NE(gate(true), gate(false));
    EXPECT_NE(signPost(0, 3), signPost(0, 2));
    EXPECT_EQ(finishPost().height(), kTileSize.height());
}

TEST(Weather, OverlaysPerWeather)
{
    const QSize size(320, 180);
    WeatherLook w;
    w.weather = 0;
    EXPECT_TRUE(weatherOverlay(w, size, 0, 0).isNull());
    for (int k = 1; k <= 3; ++k) {
        w.weather = k;
        const QImage img = weatherOverlay(w, size, 0.5, 100);
        ASSERT_EQ(img.size(), size) << k;
        EXPECT_GT(countWhere(img, [](QRgb p) { return qAlpha(p) > 0; }), 100) << k;
    }
    // Rain falls: a later moment gives another picture; fog drifts with the camera.
    w.weather = 1;
    // Only the time changes in this pair, and only the camera position in the next, so each check
    // singles out one cause of movement.
    EXPECT_NE(weatherOverlay(w, size, 0.5, 0), weatherOverlay(w, size, 0.55, 0));
    w.weather = 2;
    EXPECT_NE(weatherOverlay(w, size, 0.5, 0), weatherOverlay(w, size, 0.5, 900));
    // Tints run from the top colour to the bottom colour.
    w.weather = 4;
    // In bytes, 0.63 of 255 is about 161, 0.29 about 74 and 0.23 about 59. The leeway in the
    // checks covers rounding.
    w.top = QColor::fromRgbF(0, 0, 0.23f, 0.63f);
    w.bottom = QColor::fromRgbF(0, 0, 0.23f, 0.29f);
    const QImage tint = fx::toArgb(weatherOverlay(w, size, 0, 0));
    EXPECT_NEAR(qAlpha(tint.pixel(5, 0)), 161, 2);
    EXPECT_NEAR(qAlpha(tint.pixel(5, size.height() - 1)), 74, 2);
    EXPECT_NEAR(qBlue(tint.pixel(5, 0)), 59, 3);
}

TEST(Icons, CurrenciesAndTextSprites)
{
    for (const QString &name : iconNames()) {
        const QImage img = icon(name);
        EXPECT_EQ(img.size(), kIconSize) << name.toStdString();
        EXPECT_GT(countWhere(img, [](QRgb p) { return qAlpha(p) == 255; }), 400) << name.toStdString();
    }
    for (const char *name : {"coin", "hcCoin", "tokens", "star", "padlock"})
        EXPECT_FALSE(icon(QString::fromLatin1(name)).isNull()) << name;
    // The names the texts use, with or without quotes.
    EXPECT_EQ(icon(QStringLiteral("gamecash")), icon(QStringLiteral("coin")));
    EXPECT_EQ(icon(QStringLiteral("\"gamecash\"")), icon(QStringLiteral("coin")));
    EXPECT_EQ(icon(QStringLiteral("\"zelcoin\"")), icon(QStringLiteral("hcCoin")));
    EXPECT_EQ(icon(QStringLiteral("1")), icon(QStringLiteral("pedigree")));
    EXPECT_EQ(icon(QStringLiteral("0")), icon(QStringLiteral("lock")));
    // Without this, the name checks above would also pass if both coins shared one picture.
    EXPECT_NE(icon(QStringLiteral("coin")), icon(QStringLiteral("hcCoin")));
    EXPECT_TRUE(icon(QStringLiteral("nonsense")).isNull());
}

TEST(Items, PicturesForEveryIconId)
{
    // Stops the test on a mismatch, because the fixed ids below rely on this count, with 67 as the
    // first one out of range. A new icon needs both numbers raised.
    ASSERT_EQ(itemIconCount(), 67);
    std::vector<QImage> seen;
    for (int id = 0; id < itemIconCount(); ++id) {
        const QImage img = fx::toArgb(itemIcon(id));
        ASSERT_EQ(img.size(), kIconSize) << id;
        EXPECT_GT(countWhere(img, [](QRgb p) { return qAlpha(p) > 0; }), 300) << id;
        if (itemIconIsSaddle(id)) {
            // Saddle pictures hold palette indices only, so the item's colours can be applied.
            EXPECT_EQ(
                countWhere(img,
                    [](QRgb p) {
                        return qAlpha(p) > 0
                            && (qAlpha(p) != 255 || qRed(p) < 1 || qRed(p) > 13 || qGreen(p) || qBlue(p));
                    }),
                0)
                << id;
        }
        seen.push_back(img);
    }
    // The shared and distinct pictures: conditions shoes share one, every saddle is its own.
    for (int a : {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 46, 49, 50, 52, 55})
        EXPECT_TRUE(itemIconIsSaddle(a)) << a;
    for (int a : {0, 1, 4, 5, 30, 32, 43, 62, 63})
        EXPECT_FALSE(itemIconIsSaddle(a)) << a;
    EXPECT_NE(seen[33], seen[34]);
    EXPECT_NE(seen[5], seen[6]);
    EXPECT_EQ(itemIcon(-3), itemIcon(0));
    EXPECT_EQ(itemIcon(67), itemIcon(0));
    // Id 35 is one of the saddles, so its picture takes the two hex colours; changing the first
    // from red to green has to show.
    EXPECT_FALSE(imageFor(QStringLiteral("item/35/ff0000/0000ff")).isNull());
    EXPECT_NE(
        imageFor(QStringLiteral("item/35/ff0000/0000ff")), imageFor(QStringLiteral("item/35/00ff00/0000ff")));
    EXPECT_EQ(itemBackground(0, true).size(), kIconSize);
    EXPECT_NE(itemBackground(0, true), itemBackground(0, false));
    EXPECT_NE(slotIcon(0), slotIcon(1));
}

TEST(ImageIds, EveryKindAndBadIds)
{
    RunnerLook l;
    l.number = 3;
    const QString key = l.key();
    const QStringList good = {"icon/coin", "runner/" + key + "/gallop/2", "runner/" + key + "/standing",
        "standing/" + key, "standing/" + key + "/closed", "tile/3", "fenceBack/1", "fenceFront/2",
        "gate/open", "gate/closed", "sign/1/2", "scenery/5", "billboard/4", "finish", "halo",
        "saddle/12/ff0000/ffffff/0000ff/7", "bird/fly/1", "bird/stand"};
    for (const QString &id : good)
        EXPECT_FALSE(imageFor(id).isNull()) << id.toStdString();
    // Not just any picture: the text route has to end at the same frame as the direct call.
    EXPECT_EQ(imageFor("runner/" + key + "/gallop/2"), runnerFrame(l, Pose::Gallop, 2));
    PortraitLook pl;
    pl.mare = true;
    pl.hat = -1;
    pl.gone = true;
    bool ok = false;
    // Compares keys rather than looks, with a negative hat to show that a minus sign survives the
    // round trip.
    EXPECT_EQ(PortraitLook::fromKey(pl.key(), &ok).key(), pl.key());
    EXPECT_TRUE(ok);
    EXPECT_EQ(imageFor("portrait/" + pl.key()), portrait(pl));
    for (const char *bad :
        {"", "nothing/1", "runner/garbage/gallop/1", "saddle/1/zz/ff/ff", "icon/", "scenery/99"})
        EXPECT_TRUE(imageFor(QString::fromLatin1(bad)).isNull()) << bad;

    QQmlEngine engine;
    installArtImageProvider(&engine);
    installArtImageProvider(&engine); // a second call is harmless
    // The engine hands out the provider as its base class, which has no requestImage, hence the
    // cast. The assert keeps a null result from being used.
    auto *provider = dynamic_cast<QQuickImageProvider *>(engine.imageProvider(QStringLiteral("art")));
    ASSERT_NE(provider, nullptr);
    QSize size;
    // A height of 0 leaves that side open, so the square icon comes out as 32 by 32, and size
    // reports what was made.
    EXPECT_EQ(provider->requestImage(QStringLiteral("icon/star"), &size, QSize(32, 0)).size(), QSize(32, 32));
    EXPECT_EQ(size, QSize(32, 32));
    // An unknown id yields a single pixel here, not the null image that imageFor returns.
    EXPECT_EQ(provider->requestImage(QStringLiteral("what/ever"), &size, QSize()).size(), QSize(1, 1));

    // A big icon is drawn at its size: its outline stays a thin soft edge, where the small one
    // blown up smears into a wide band of half-clear pixels.
    const auto softEdge = [](const QImage &img) {
        int soft = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                soft += qAlpha(img.pixel(x, y)) > 0 && qAlpha(img.pixel(x, y)) < 255;
        return soft;
    };
    const QImage big = provider->requestImage(QStringLiteral("icon/horse"), &size, QSize(320, 320));
    ASSERT_EQ(big.size(), QSize(320, 320));
    const QImage blownUp = icon(QStringLiteral("horse")).scaled(320, 320, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The count must stay under a third of the enlarged icon's, so a slightly cleaner way of
    // scaling would not pass.
    EXPECT_LT(softEdge(big) * 3, softEdge(blownUp));
    EXPECT_EQ(icon(QStringLiteral("horse"), 32), icon(QStringLiteral("horse")));
    EXPECT_TRUE(icon(QStringLiteral("nothing"), 320).isNull());
}

TEST(ContactSheet, WritesOnePicture)
{
    // QM_ART_SHEET=/tmp/sheet.png keeps the sheet for looking at.
    QTemporaryDir dir;
    const QString file = qEnvironmentVariableIsSet("QM_ART_SHEET")
        ? qEnvironmentVariable("QM_ART_SHEET")
        : dir.filePath(QStringLiteral("sheet.png"));
    ASSERT_TRUE(writeContactSheet(file));
    const QImage sheet(file);
    EXPECT_GT(sheet.width(), 2000);
    EXPECT_GT(sheet.height(), 3000);
}
