/*
 * Plays race cards from canned replies in a 1280 x 720 race view and checks the race state, the
 * sprite list, the places of items and the pixels. Card() writes the JSON of a race,
 * replyMatching() hands it to the request that Races::Init() or GetNextRace() sent, and Frames()
 * moves the race through its phases without real waiting. Screen points come from the view itself
 * through mapToScene(), so a test has to let it draw or lay out before measuring. The blink patch
 * test needs no window and works on plain images.
 */
#include "support/CoreFixture.h"

#include <memory>

#include <QDir>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "art/ArtLibrary.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Tweens.h"
#include "race/CameraModes.h"
#include "race/RaceBackground.h"
#include "race/RaceTrackItem.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "race/WeatherController.h"

using namespace qm;

namespace {

// A race card of n horses with varied looks and close finishing times.
QByteArray Card(qint64 id, int status, int timeToRace, int n, int raceLength, const QString &track, int trackStyle = 0)
{
    Json j = Json::object();
    auto put = [&j](const std::string &k, const QString &v) { j.add(k, Json(v)); };
    put("raceid", QString::number(id));
    put("sraceid", QString::number(id));
    put("trackname", track);
    put("racelength", QString::number(raceLength));
    put("horses", QString::number(n));
    put("trackcondition", "2");
    put("status", QString::number(status));
    put("spec1", "1");
    put("spec2", "0");
    put("prize1", "1000");
    put("prize2", "500");
    put("prize3", "250");
    put("timetorace", QString::number(timeToRace));
    put("trackstyle", QString::number(trackStyle));
    const char *names[] = {"Midnight Comet", "Saffron Dancer", "Copper Kettle", "Blue Meadow", "Thistledown",
                           "Quill and Ink", "Harbour Lights", "Juniper Gale", "Marigold Run", "Night Heron",
                           "Pepper Sprig", "Rowan Rose", "Silver Birch", "Tamarind", "Umber Fox", "Willow Wren"};
    const unsigned coats[] = {0x8b5a2b, 0x2b1d12, 0xc9a26b, 0x6b3e1f, 0xe8e0d0, 0x4a4a4a, 0xa0522d, 0x3b2414};
    const unsigned saddles[] = {0xd63a2f, 0x2f6bd6, 0x3fae5a, 0xf4b731, 0x8a2be2, 0xffffff, 0x14202e, 0xff7f50};
    const int fx[] = {0, 0, 5, 0, 6, 0, 0, 3, 0, 7, 0, 1, 0, 4, 2, 0};
    for (int i = 0; i < n; ++i) {
        const std::string p = "h" + std::to_string(i);
        // The id is the race's times 100 plus the horse's number from 1, so the third horse of
        // race 4700 is 470003. Tests use this rule to say which horse is the player's.
        put(p + "id", QString::number(id * 100 + i + 1));
        put(p + "name", QString::fromLatin1(names[i % 16]));
        put(p + "col1", QString::number(coats[i % 8]));
        // The offsets take each horse's colours from different places in the tables: at index 6
        // the coats are entries 6 and 1, the saddle colours entries 6, 3 and 0.
        put(p + "col2", QString::number(coats[(i + 3) % 8]));
        put(p + "col3", QString::number(saddles[i % 8]));
        put(p + "col4", QString::number(saddles[(i + 5) % 8]));
        put(p + "col5", QString::number(saddles[(i + 2) % 8]));
        put(p + "win", "3.5");
        put(p + "place", "1.8");
        put(p + "show", "1.2");
        put(p + "sad", QString::number(i % 16));
        put(p + "boosters", i == 6 ? "2" : "0");
        put(p + "fx", QString::number(fx[i % 16]));
        // 7 and 36 share no factor, so the values do not repeat within a field of up to 36 horses.
        put(p + "scen", QString::number((i * 7) % 36));
        // The i % 3 term mixes the order a little: index 2 gets 14.74 + 0.4 = 15.14 and index 3
        // gets 15.11, so the fourth horse beats the third. Index 0 has 14.0 and is always the
        // fastest.
        put(p + "time", QString::number(14.0 + i * 0.37 + (i % 3) * 0.2, 'f', 3));
    }
    return j.toBytes();
}

} // namespace

// Fixture with a signed-in player and a race view that fills its window. No race is loaded yet; a
// test starts one with Races::Init() and a reply.
class RaceViewTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the steps below change the gm it provides.
        CoreFixture::SetUp();
        Clock::setFixed(1'800'000'000'000LL);
        Tweens::instance().clear();
        // The caches outlive a test, and tests set hasHorse on cached races, so they are emptied
        // to keep those marks out of the next test.
        RaceData::ResetCacheForTests();
        RunnerData::ResetCacheForTests();
        RaceBackground::Reset();
        Races::instance()->ResetForTests();
        auto player = std::make_shared<PlayerData>();
        player->name = QStringLiteral("Rosalind");
        // The game manager and the sign-in share this one object, so a later change, such as
        // setting its id, reaches both.
        gm->player = player;
        PlayerData::SetSignedIn(gm->player);

        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        art::installArtImageProvider(view->engine());
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nItem { RaceView { anchors.fill: parent } }",
                           QUrl("qrc:/RaceHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(1280, 720);
        view->rootObject()->setSize(QSizeF(1280, 720));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The scene goes while the singletons it draws from are still filled; the clock returns to
        // system time before the base fixture ends.
        view.reset();
        Races::instance()->ResetForTests();
        Tweens::instance().clear();
        Clock::useSystem();
        CoreFixture::TearDown();
    }

    // Steps the ticker at 60 frames a second, so Frames(30) is half a second of race. Clock is not
    // moved here and stays at the time fixed in SetUp().
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            FrameTicker::instance().advance(1.0 / 60);
    }
    QImage Shot(const QString &name)
    {
        QImage img = view->grabWindow();
        img.save(QDir::temp().filePath(name));
        return img;
    }
    // Distinct colours in a sparse sample: a drawn scene has many, an empty one a few.
    static int Colours(const QImage &img)
    {
        QSet<QRgb> seen;
        for (int y = 0; y < img.height(); y += 9)
            for (int x = 0; x < img.width(); x += 9)
                seen.insert(img.pixel(x, y));
        return int(seen.size());
    }

    std::unique_ptr<QQuickView> view;
    // Written by the handler from SetUp(), which captures this fixture, so the view must be gone
    // before this list is destroyed; TearDown() sees to that.
    QStringList warnings;
};

TEST_F(RaceViewTest, PlaysARaceOnScreenFromCountdownToFinish)
{
    Races *races = Races::instance();
    races->Init();
    // The result is the number of requests answered, so 1 also proves that Init() asked for the
    // next race exactly once. The card has status 3, 4 s to go, 12 horses and a length of 1000.
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(4242, 3, 4, 12, 1000, "Willowmere Downs")), 1);
    ASSERT_TRUE(races->isVisible());
    Frames(30);
    const QImage countdown = Shot("race_countdown.png");
    EXPECT_GT(Colours(countdown), 200);

    while (races->phase == Races::Phase::CountingDown)
        Frames(1);
    // The fastest horse has a time of 14.0, so 7 is half way for it.
    while (races->raceClock < 7)
        Frames(1);
    const QImage mid = Shot("race_mid.png");
    EXPECT_GT(Colours(mid), 200);
    // Guards against a view that draws one good picture and then stands still.
    EXPECT_NE(mid, countdown);

    while (races->phase != Races::Phase::PhotoPause)
        Frames(1);
    // Two more frames let the view draw the pause before the picture is taken.
    Frames(2);
    Shot("race_photo.png");
    while (races->phase != Races::Phase::Finished)
        Frames(1);
    Frames(20);
    Shot("race_finish.png");
    EXPECT_EQ(races->runnersOverLine, 12);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(RaceViewTest, WeatherAndSnowTrackDrawWithoutWarnings)
{
    Races *races = Races::instance();
    races->Init();
    // With 90 s to go the race does not start during this test, so the pictures differ by the
    // weather and not by the running.
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(4300, 2, 90, 8, 1400, "Frostholm", 7)), 1);
    Frames(10);
    Shot("race_snow.png");
    // The race carries on under all four kinds of weather. Each Init() takes the place of the one
    // before, and kind 3 has its turn in the test of the tagged horse.
    for (int w : {1, 2, 4, 5}) {
        // Seeded with the weather's number, so the generator gives the same sequence in each run.
        MT19937 mt{uint32_t(w)};
        WeatherController::instance()->Init(mt, w);
        Frames(3);
        EXPECT_GT(Colours(Shot(QStringLiteral("race_weather%1.png").arg(w))), 100) << w;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(RaceViewTest, TouchingTheBillboardOpensItsPage)
{
    Races *races = Races::instance();
    races->Init();
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(4400, 2, 90, 4, 1200, "Brackenfold Park")), 1);
    // Set after the card has been loaded, so that nothing the loading chooses takes its place.
    races->billboard = 5;
    Frames(2);
    view->grabWindow(); // renders once so the billboard's place is known
    auto *track = view->rootObject()->findChild<RaceTrackItem *>();
    ASSERT_NE(track, nullptr);
    const QRectF bb = track->billboardRect();
    ASSERT_FALSE(bb.isEmpty());
    // The rectangle is in the track's own coordinates, the click in the window's.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, track->mapToScene(bb.center()).toPoint());
    ASSERT_EQ(urls().opened.size(), 1);
    EXPECT_EQ(urls().opened[0], Races::BillboardAddress(5));
    // The count staying at 1 shows that the click area ends with the billboard.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(5, 700)); // the track itself: nothing
    EXPECT_EQ(urls().opened.size(), 1);
}

// The camera button and the ticker never share a spot: a touch on the camera opens the
// selector and never the ticker's (old) race.
TEST_F(RaceViewTest, CameraButtonSitsClearOfTheTicker)
{
    // Takes the place of the content from SetUp(), which has no ticker: here the info panel's view
    // lies over the race view.
    auto *component = new QQmlComponent(view->engine(), view.get());
    component->setData("import QtQuick\nimport Quellmare\nItem { RaceView { anchors.fill: parent }\n"
                       "RaceUIPanelView {} }",
                       QUrl("qrc:/RaceTickerHost.qml"));
    ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
    view->setContent(component->url(), component, component->create());
    view->rootObject()->setSize(QSizeF(1280, 720));
    Races::instance()->Init();
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(9001, 2, 60, 6, 1200, "Fenmoor")), 1);
    RaceUIPanel::instance()->Init();
    // The layout settles in these rounds; measured earlier, the two rectangles might not be in
    // their final places.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    auto *camera = view->rootObject()->findChild<QQuickItem *>("cameraButton");
    auto *ticker = view->rootObject()->findChild<QQuickItem *>("tickerBar");
    ASSERT_TRUE(camera && ticker);
    // The button and the ticker have different parents, so both are mapped to the scene before
    // they are compared.
    const QRectF c = camera->mapRectToScene(QRectF(0, 0, camera->width(), camera->height()));
    const QRectF t = ticker->mapRectToScene(QRectF(0, 0, ticker->width(), ticker->height()));
    EXPECT_FALSE(c.intersects(t)) << "camera " << c.y() << "-" << c.bottom() << " ticker " << t.y();

    // Arms the ticker with an old race. If the touch went to it, a request for get-race.php would
    // show up in the sent list searched below.
    RaceUIPanel::instance()->tickerAction = QStringLiteral("ViewResults");
    RaceUIPanel::instance()->tickerID = 4242;
    const int before = CameraModes::instance()->windowState;
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, c.center().toPoint());
    // The changed state proves that the camera button took the touch, so the clean request list is
    // not just the result of a click on nothing.
    EXPECT_NE(before, CameraModes::instance()->windowState);
    for (const auto &s : http().sent())
        EXPECT_FALSE(s.url.toString().contains("get-race.php")) << s.url.toString().toStdString();
    // The panel is a singleton, so the ticker action set here must not stay behind for later
    // tests.
    RaceUIPanel::instance()->ResetForTests();
}

// No bright hairline crosses the track in clear weather: every column of the picture is like
// its neighbours somewhere down the screen (a seam between landscape pieces is bright all the way).
TEST_F(RaceViewTest, ClearWeatherShowsNoSeamBetweenLandscapeColumns)
{
    Races *races = Races::instance();
    races->Init();
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(4600, 3, 1, 6, 1400, "Willowmere Downs")), 1);
    MT19937 mt{1u};
    // Weather 0 is clear. It is set after the card has been loaded, so that rain or snow cannot
    // hide or imitate a seam.
    WeatherController::instance()->Init(mt, 0);
    auto seams = [](const QImage &img) {
        QStringList found;
        const int h = img.height();
        // The first and last columns are left out, having a neighbour on one side only.
        for (int x = 1; x + 1 < img.width(); ++x) {
            int bright = 0;
            for (int y = 0; y < h; y += 2) {
                // A pixel counts when it is more than 24 grey levels lighter than both neighbours,
                // so a plain edge, light on one side and dark on the other, does not.
                const int c = qGray(img.pixel(x, y)), l = qGray(img.pixel(x - 1, y)), r = qGray(img.pixel(x + 1, y));
                bright += (c > l + 24 && c > r + 24) ? 1 : 0;
            }
            // Every second row is sampled, so h / 4 is half of the samples: at a height of 720,
            // more than 180 of 360 must be bright. A post or a rail end is too short for that.
            if (bright > h / 4)
                found << QString::number(x);
        }
        return found;
    };
    for (const QSize size : {QSize(1280, 720), QSize(1366, 768), QSize(1000, 700)}) {
        view->resize(size);
        view->rootObject()->setSize(size);
        for (int step = 0; step < 8; ++step) {
            // 23 frames are about 0.38 s. The race is not started again between sizes, so the 24
            // steps go through 552 frames or 9.2 s and meet the landscape at many offsets.
            Frames(23);
            const QImage img = view->grabWindow();
            const QStringList s = seams(img);
            // A column that fails is saved at once, and otherwise the last step. The name holds
            // just the width, so a later picture of the same size replaces the earlier one.
            if (!s.isEmpty() || step == 7)
                img.save(QDir::temp().filePath(QStringLiteral("race_seam_%1.png").arg(size.width())));
            EXPECT_TRUE(s.isEmpty()) << size.width() << "x" << size.height() << " at x " << races->currentX
                                     << ": columns " << s.join(",").toStdString();
        }
    }
}

// The player's own race, followed: "My horse" on the camera, the position strip with the horse
// starred through the finish, and a replay that offers the next live race of the player's horse.
TEST_F(RaceViewTest, OwnHorseFollowedWithThePositionStripAndTheReplayOffer)
{
    gm->player->id = 500;
    Races *races = Races::instance();
    // The third horse of the race. It is set before the card arrives, because the camera's list is
    // checked for "My horse" right after the reply.
    RaceData::GetCachedCreate(4700)->hasHorse = 470003;
    races->Init();
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(4700, 3, 2, 8, 1000, "Willowmere Downs")), 1);
    ASSERT_TRUE(CameraModes::instance()->options.contains(CameraModes::myHorseOption));
    CameraModes::instance()->ClickCamera();
    // Gives the selector half a second to open before an option is chosen.
    Frames(30);
    CameraModes::instance()->ClickOption(CameraModes::myHorseOption);
    // The follow mode is the horse's number counted from 1, here 3; 0 follows the leader.
    EXPECT_EQ(CameraModes::instance()->followMode, 3);
    while (races->phase == Races::Phase::CountingDown)
        Frames(1);
    while (races->raceClock < 6)
        Frames(1);
    const QStringList strip = races->positionStrip();
    ASSERT_EQ(strip.size(), 8);
    // The star, the number 3 and a space must stand in exactly one entry, so neither a second star
    // nor a star on another horse passes.
    EXPECT_EQ(strip.filter(QStringLiteral("\u2605 3 ")).size(), 1) << strip.join(" | ").toStdString();
    EXPECT_TRUE(races->stripShown());
    Shot("race_strip.png");
    // Switched off and on again, so that the strip is back for the picture at the finish.
    races->ToggleStrip();
    EXPECT_FALSE(races->stripShown());
    races->ToggleStrip();
    while (races->phase != Races::Phase::Finished)
        Frames(1);
    Frames(5);
    // At the finish the front entry ends in a tab and its place.
    EXPECT_TRUE(races->positionStrip().front().endsWith(QStringLiteral("\t1st")));
    Shot("race_strip_finish.png");

    // The next live race of the player's horse is 40 s away while the last one is replayed.
    const RacePtr run = races->race;
    // The second horse of race 4701. As before, the mark is set before the reply comes.
    RaceData::GetCachedCreate(4701)->hasHorse = 470102;
    races->GetNextRace();
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(4701, 2, 40, 8, 1000, "Fenmoor")), 1);
    // run keeps the old race alive after the next one has been fetched, and it gets status 4
    // before it is replayed.
    run->status = 4;
    races->ReplayRace(run);
    Frames(30);
    // The text still says 40 s after thirty frames, because Frames() leaves Clock where it is.
    EXPECT_EQ(races->liveOffer(), QStringLiteral("Your horse runs in 40 s \u2014 watch live"));
    Shot("race_replay_offer.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A blink is drawn as a small patch over the eyes-open picture: over any ground, open picture +
// shut patch must be exactly the shut picture, and open + open patch the open one. A patch is
// only made where both pictures are opaque, so it never blends twice.
TEST(RaceTrackBlinkPatch, PatchOverTheOpenPictureShowsExactlyEitherPicture)
{
    // Makes a 30 x 20 body on a see-through ground. Its colour changes with x and y, so a patch
    // that is one pixel off shows up as a difference. eyeEdge is the colour of one extra changed
    // pixel and has no effect on the open picture.
    auto picture = [](bool shut, QRgb eyeEdge) {
        QImage img(40, 30, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        for (int y = 5; y < 25; ++y)
            for (int x = 5; x < 35; ++x)
                img.setPixel(x, y, qRgb(120 + x, 80, 40 + y));
        if (shut) {
            for (int y = 8; y < 12; ++y)
                for (int x = 10; x < 15; ++x)
                    img.setPixel(x, y, qRgb(20, 20, 30));
            // One pixel below the block of shut eyes, so the changed area is not a plain rectangle
            // and the patch has to cover unchanged pixels too.
            img.setPixel(14, 12, eyeEdge);
        }
        return img;
    };
    // Paints a picture and then the patch on a copy of the ground; a null patch gives the picture
    // alone, which is what the results are compared with.
    auto over = [](const QImage &ground, const QImage &a, const QImage &patch, QPoint at) {
        QImage out = ground.copy();
        QPainter p(&out);
        p.drawImage(0, 0, a);
        if (!patch.isNull())
            p.drawImage(at, patch);
        return out;
    };
    QImage ground(40, 30, QImage::Format_ARGB32_Premultiplied);
    ground.fill(QColor(90, 160, 70));
    const QImage open = picture(false, 0), shut = picture(true, qRgb(30, 30, 30));

    const RaceTrackItem::BlinkPatches p = RaceTrackItem::MakeBlinkPatches(open, shut);
    // A QRect made from two points includes both corners: columns 10 to 14 and rows 8 to 12, so 5
    // x 5 pixels. Row 12 is in it because of the single edge pixel.
    EXPECT_EQ(p.at, QRect(QPoint(10, 8), QPoint(14, 12)));
    EXPECT_EQ(over(ground, open, p.shut, p.at.topLeft()), over(ground, shut, {}, {}));
    EXPECT_EQ(over(ground, open, p.open, p.at.topLeft()), over(ground, open, {}, {}));

    // No patch: the pictures are the same, or a changed pixel is see-through.
    EXPECT_TRUE(RaceTrackItem::MakeBlinkPatches(open, open).at.isEmpty());
    // In premultiplied form 15 with alpha 128 is the grey 30 at half strength, as 30 x 128 / 255
    // is about 15. Drawn over the open eye it would blend with it, so the patch is refused.
    EXPECT_TRUE(RaceTrackItem::MakeBlinkPatches(open, picture(true, qRgba(15, 15, 15, 128))).at.isEmpty());
}

// The player's horse carries a tag in its saddle colour, above the weather, wherever the camera
// looks; no other runner does. The photo caption points at the runner it names and stays on screen.
TEST_F(RaceViewTest, OwnHorseTaggedOnTheTrackAndThePhotoCaptionPointsAtItsRunner)
{
    Races *races = Races::instance();
    RaceData::GetCachedCreate(4800)->hasHorse = 480005;
    races->Init();
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(4800, 3, 2, 8, 1000, "Willowmere Downs")), 1);
    MT19937 mt{3u};
    // Weather 3 brings the snow sprites that the tag has to lie above.
    WeatherController::instance()->Init(mt, 3);
    auto *track = view->rootObject()->findChild<RaceTrackItem *>();
    ASSERT_NE(track, nullptr);
    // The fifth horse, 480005, has index 4. The reference stays good as long as no other race is
    // loaded, and none is in this test.
    const TrackRunner &own = *races->runners[4];
    // Collects the tags from the sprite list, where later entries are drawn over earlier ones: the
    // first tag has to come after the last snow sprite. With no tag in the frame firstMark stays
    // -1 and the order check passes.
    auto marks = [&] {
        std::vector<TrackSprite> out;
        int lastSnow = -1, firstMark = -1, i = 0;
        for (const TrackSprite &sp : track->BuildFrame(*races, track->size(), 1.0)) {
            if (sp.key.startsWith(QLatin1String("snow")))
                lastSnow = i;
            if (sp.key.startsWith(QLatin1String("ownMark/"))) {
                out.push_back(sp);
                firstMark = firstMark < 0 ? i : firstMark;
            }
            ++i;
        }
        EXPECT_TRUE(firstMark < 0 || firstMark > lastSnow) << "the tag is drawn over the snow";
        return out;
    };
    while (races->phase == Races::Phase::CountingDown)
        Frames(1);
    while (races->raceClock < 5)
        Frames(1);
    for (int mode : {0, 5, 1}) { // the leader, the own horse, another runner
        CameraModes::instance()->followMode = mode;
        Frames(2);
        const auto m = marks();
        // The camera may have the horse outside the picture when it follows someone else. Then no
        // tag is expected, so the count is 1 or 0 depending on where its point falls.
        const QPointF tip = RaceTrackItem::MarkPoint(*races, own, track->size());
        const bool onScreen = tip.x() > 0 && tip.x() < track->width();
        ASSERT_EQ(m.size(), onScreen ? 1u : 0u) << "mode " << mode;
        if (onScreen) {
            EXPECT_EQ(m[0].key, QStringLiteral("ownMark/") + own.runnerData->col3.name());
            // The tag stands on the point: its middle lies on the point's x and its lower edge on
            // the point's y, to within a pixel.
            EXPECT_NEAR(m[0].rect.center().x(), tip.x(), 1);
            EXPECT_NEAR(m[0].rect.bottom(), tip.y(), 1);
        }
        if (mode == 5)
            Shot("race_own_snow.png");
    }
    // Clear weather, and the upright window.
    MT19937 clear{4u};
    WeatherController::instance()->Init(clear, 0);
    Frames(1);
    Shot("race_own_clear.png");
    view->resize(720, 1280);
    view->rootObject()->setSize(QSizeF(720, 1280));
    // Following the own horse makes sure that it is in the much narrower picture, so exactly one
    // tag is due.
    CameraModes::instance()->followMode = 5;
    Frames(2);
    ASSERT_EQ(marks().size(), 1u);
    Shot("race_own_tall.png");
    // The size goes back before the photo, since the caption is checked against a window of 1280 x
    // 720.
    view->resize(1280, 720);
    view->rootObject()->setSize(QSizeF(1280, 720));
    CameraModes::instance()->followMode = 0;

    while (races->phase != Races::Phase::PhotoPause)
        Frames(1);
    Frames(2);
    // Runners are numbered from 1 here and indexed from 0 in the list, hence b - 1 below. A value
    // under 1 would name nobody, so the test stops at once.
    const int b = races->photoBarrier();
    ASSERT_GE(b, 1);
    EXPECT_TRUE(races->photoCaption().contains(races->runners[size_t(b - 1)]->name));
    // Worked out again from the race and the track's size, so the view's target has to match the
    // runner's box at this moment.
    const QRectF target = RaceTrackItem::RunnerBox(*races, *races->runners[size_t(b - 1)], track->size());
    EXPECT_EQ(track->photoTarget(), target);
    auto *card = view->rootObject()->findChild<QQuickItem *>("photoCaptionCard");
    auto *leader = view->rootObject()->findChild<QQuickItem *>("photoLeader");
    ASSERT_TRUE(card && leader);
    const QRectF c = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    EXPECT_TRUE(QRectF(0, 0, 1280, 720).contains(c)) << c.x() << "," << c.y();
    // The leader runs from the card to the horse's top or hooves, level with its middle.
    const QPointF end = leader->mapToScene(QPointF(leader->width(), leader->height() / 2));
    EXPECT_NEAR(end.x(), target.center().x(), 12);
    // The line may come from above or from below, so either edge of the horse will do, with 12
    // pixels to spare.
    EXPECT_TRUE(std::abs(end.y() - target.top()) < 12 || std::abs(end.y() - target.bottom()) < 12) << end.y();
    EXPECT_FALSE(c.intersects(target)) << "the card leaves the horse in sight";
    Shot("race_photo_caption.png");
    // At the edge the card stays on screen.
    view->resize(600, 720);
    view->rootObject()->setSize(QSizeF(600, 720));
    Frames(1);
    // Measured again after the resize, because the card has to move to stay inside the narrower
    // window.
    const QRectF narrow = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    EXPECT_TRUE(QRectF(0, 0, 600, 720).contains(narrow)) << narrow.x() << "," << narrow.right();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
