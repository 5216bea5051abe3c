/*
 * Tests the map panel alone, with fake panels in place of the real stables and race view. The
 * fixture clears the Navigator, resets the panel and pins the clock to a June noon; a test then
 * registers fakes as routes, drives the map through calls such as Init, OpenPlace and
 * CloseAllPanels, and reads the effect from counters and signals. The layout and picture tests
 * compare computed positions and sampled pixels instead. Navigator, Clock and MapPanel keep state
 * between tests, so the resets in SetUp and TearDown must stay.
 */
#include "support/CoreFixture.h"

#include <QDateTime>
#include <QSignalSpy>

#include "platform/Clock.h"
#include "ui/common/Navigator.h"
#include "ui/common/Tutorial.h"
#include "world/MapPanel.h"
#include "world/MapPicture.h"

using namespace qm;

namespace {

// Noon in local time keeps the calendar date well clear of midnight, so the month does not depend
// on the machine's time zone.
int64_t localNoon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch();
}

// A stand-in for another panel: open or not, and what closing it did.
struct FakePanel
{
    bool open = false;
    int opened = 0, closed = 0;
    // The callbacks capture this, so the fake must outlive any call through its route. With
    // withIsOpen false the route gets an empty function, as for a panel that cannot tell whether
    // it is showing.
    void registerAs(const QString &name, bool withIsOpen = true)
    {
        ASSERT_TRUE(Navigator::instance()->registerPanel(
            name, PanelRoute {[this](const NavArgs &) { open = true, ++opened; }, [this] { open = false, ++closed; },
                              withIsOpen ? std::function<bool()>([this] { return open; }) : std::function<bool()>()}));
    }
};

} // namespace

class MapPanelTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // Only the fakes each test registers.
        Navigator::instance()->resetForTests();
        MapPanel::ResetForTests();
        map = MapPanel::instance();
        // Pinned outside December, or the picture would depend on the day the tests run.
        Clock::setFixed(localNoon(2026, 6, 15));
    }
    void TearDown() override
    {
        MapPanel::ResetForTests();
        Clock::useSystem();
        CoreFixture::TearDown();
    }
    MapPanel *map = nullptr;
};

TEST_F(MapPanelTest, CornerInsets)
{
    // Picture 1000×500 at the given scale inside a W×H panel.
    struct Case
    {
        const char *what;
        double W, H, s;
        QPointF help, back;
    };
    // Spare room is split evenly and the buttons sit 30 in from the picture's corners. At scale
    // 0.5 the picture is 500×250, so in 1200×800 help is at 700/2 + 30 = 380 and 550/2 + 30 = 305,
    // and back at 1200 - 380 = 820. Where the picture overflows, the negative margin counts as 0
    // and the buttons stay 30 from the panel's edge.
    const Case cases[] = {
        {"exact fit", 1000, 500, 1.0, {30, 30}, {970, 30}},
        {"wider panel", 1400, 500, 1.0, {230, 30}, {1170, 30}},
        {"taller panel", 1000, 700, 1.0, {30, 130}, {970, 130}},
        {"wider and taller", 1200, 800, 0.5, {380, 305}, {820, 305}},
        {"picture overflows", 800, 400, 1.0, {30, 30}, {770, 30}},
        {"overflows across, bands above and below", 1000, 800, 1.2, {30, 130}, {970, 130}},
    };
    for (const Case &c : cases) {
        const auto pos = MapPanel::CornerButtonPositions(QSizeF(c.W, c.H), QSizeF(1000, 500), c.s, c.s);
        EXPECT_EQ(pos.help, c.help) << c.what;
        EXPECT_EQ(pos.back, c.back) << c.what;
    }
    // Each axis uses its own scale.
    const auto pos = MapPanel::CornerButtonPositions(QSizeF(1000, 500), QSizeF(1000, 500), 0.5, 1.0);
    // Half scale across leaves 500 spare, so x is 250 + 30; full scale down leaves none, so y is
    // 30.
    EXPECT_EQ(pos.help, QPointF(280, 30));
}

TEST_F(MapPanelTest, FittedPictureKeepsButtonsInsideItsCorners)
{
    // A 4:3 panel holds the 16:9 town with bands above and below.
    map->SetPanelSize(1024, 768);
    // Width is the limit here: a 16:9 picture 1024 wide is 576 high, leaving bands of 96. The 30
    // inset is not scaled with the picture.
    const double s = map->pictureScale();
    EXPECT_DOUBLE_EQ(s, 1024 / map->pictureWidth());
    EXPECT_DOUBLE_EQ(map->pictureY(), (768 - map->pictureHeight() * s) / 2);
    EXPECT_EQ(map->helpButtonPos(), QPointF(30, map->pictureY() + 30));
    EXPECT_EQ(map->backButtonPos(), QPointF(1024 - 30, map->pictureY() + 30));
}

TEST_F(MapPanelTest, InitShowsClosesTheStablesAndChecksTheTutorial)
{
    FakePanel stables;
    stables.registerAs("Stables");
    stables.open = true;
    int tutorial = 0;
    // Declared after the counter, so it is destroyed first and the connection ends before the
    // captured counter goes away.
    QObject guard;
    QObject::connect(Tutorial::instance(), &Tutorial::stepChecked, &guard, [&] { ++tutorial; });
    QSignalSpy shown(map, &MapPanel::visibleChanged);

    map->Init();
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(stables.closed, 1);
    EXPECT_EQ(tutorial, 1);
    EXPECT_EQ(shown.count(), 1);

    // Stables already closed are left alone.
    map->Close();
    EXPECT_FALSE(map->isVisible());
    map->Init();
    EXPECT_EQ(stables.closed, 1);
    EXPECT_EQ(tutorial, 2);
}

// Once an Init in December has picked the Christmas picture, a later Init in January keeps it.
TEST_F(MapPanelTest, DecemberPictureStaysForTheRun)
{
    map->Init();
    EXPECT_FALSE(map->xmas());
    Clock::setFixed(localNoon(2026, 12, 1));
    map->Init();
    EXPECT_TRUE(map->xmas());
    Clock::setFixed(localNoon(2027, 1, 2));
    map->Init();
    EXPECT_TRUE(map->xmas());
}

TEST_F(MapPanelTest, CloseAllPanelsClosesWhatIsOpenAndShowsTheMap)
{
    FakePanel stables, raceList, detail, shop;
    stables.registerAs("Stables");
    raceList.registerAs("RaceList", false); // hiding a hidden list is harmless
    detail.registerAs("RunnerDetail");
    shop.registerAs("ShopPanel");
    stables.open = detail.open = true;

    // The race view opens the map itself when it closes, in the middle of the sweep.
    bool racesOpen = true;
    int racesClosed = 0;
    // Clears racesOpen before calling Init, so the nested call already sees the race view as
    // closed. The sweep must survive this re-entry and still close each panel once.
    Navigator::instance()->registerPanel(
        "Races", PanelRoute {[&](const NavArgs &) { racesOpen = true; }, [&] { racesOpen = false, ++racesClosed, map->Init(); },
                             [&] { return racesOpen; }});

    map->CloseAllPanels();
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(stables.closed, 1);
    EXPECT_EQ(raceList.closed, 1);
    EXPECT_EQ(detail.closed, 1);
    // Its route reports closed, so the sweep skips it, whereas the race list has no such check and
    // is closed regardless.
    EXPECT_EQ(shop.closed, 0);
    EXPECT_EQ(racesClosed, 1);
    EXPECT_FALSE(stables.open || detail.open || racesOpen);

    // With the race view already closed it is not closed again.
    map->Close();
    map->CloseAllPanels();
    EXPECT_EQ(racesClosed, 1);
    EXPECT_TRUE(map->isVisible());
}

TEST_F(MapPanelTest, RegistryRejectsPanelsItCannotOpen)
{
    // Rejected for the empty name; the next one for having no open callback.
    EXPECT_FALSE(Navigator::instance()->registerPanel("", PanelRoute {[](const NavArgs &) {}}));
    EXPECT_FALSE(Navigator::instance()->registerPanel("Stables", PanelRoute {}));
    EXPECT_FALSE(Navigator::IsPlace("Casino"));
    map->CloseAllPanels(); // nothing registered: just shows the map
    EXPECT_TRUE(map->isVisible());
}

TEST_F(MapPanelTest, PlacesOpenOnceRegistered)
{
    QSignalSpy changed(map, &MapPanel::placesChanged);
    QSignalSpy soon(Navigator::instance(), &Navigator::comingSoon);
    map->OpenPlace("StudFarm"); // not built yet: says so
    map->OpenPlace("Nowhere");
    EXPECT_FALSE(MapPanel::IsPlaceOpen("StudFarm"));
    // One signal from two calls: a known place without a panel announces the panel's name, while
    // an unknown key is ignored.
    ASSERT_EQ(soon.count(), 1);
    EXPECT_EQ(soon.at(0).at(0).toString(), "StudFarmPanel");

    FakePanel studFarm;
    studFarm.registerAs("StudFarmPanel");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(map->openPlaces(), QStringList {"StudFarm"});
    map->OpenPlace("StudFarm");
    EXPECT_EQ(studFarm.opened, 1);

    int rows = 0;
    for (const QVariant &v : map->places()) {
        const QVariantMap m = v.toMap();
        EXPECT_EQ(m["open"].toBool(), m["key"] == "StudFarm") << m["key"].toString().toStdString();
        ++rows;
    }
    // Closed places are listed too, and the count keeps the loop above from passing on an empty
    // list.
    EXPECT_EQ(rows, int(MapPicture::Places().size()));

    // Unregistering closes it again.
    Navigator::instance()->unregisterPanel("StudFarmPanel");
    map->OpenPlace("StudFarm");
    EXPECT_EQ(studFarm.opened, 1);
    EXPECT_EQ(soon.count(), 2);
    EXPECT_TRUE(map->openPlaces().isEmpty());
}

TEST_F(MapPanelTest, EveryPlaceOfTheTownIsOnTheMapInsideThePicture)
{
    const QRectF picture(QPointF(0, 0), MapPicture::PictureSize());
    QStringList keys;
    for (const MapPicture::Place &p : MapPicture::Places()) {
        keys << p.key;
        EXPECT_TRUE(picture.contains(p.area)) << p.key.toStdString();
        EXPECT_TRUE(picture.contains(p.sign)) << p.key.toStdString();
        EXPECT_FALSE(p.label.isEmpty());
    }
    // These keys must be present; further places may be added without breaking the test.
    for (const char *k : {"Races", "RaceList", "Stables", "StudFarm", "Market", "Shop", "Blacksmith",
             "ScienceLab", "CityHall", "Airport", "VuruZuRidav"})
        EXPECT_TRUE(keys.contains(k)) << k;
}

TEST_F(MapPanelTest, BackSignsOutAndWikiOpensInTheBrowser)
{
    map->Init();
    map->Back();
    EXPECT_EQ(gm->scene(), "Auth");
    EXPECT_FALSE(map->isVisible());

    map->VisitWiki();
    EXPECT_EQ(urls().opened, QStringList {"http://game.test/wiki/"});
}

TEST_F(MapPanelTest, ClosedPlacesAreDrawnGreyedOut)
{
    // Mean saturation over every third pixel both ways. Pixels with alpha of 200 or less are
    // skipped so that transparent surroundings and soft edges do not count; with none left the
    // result is 0, which fails the check on the open sprite.
    auto saturation = [](const QImage &img) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3) {
                const QColor c = QColor::fromRgba(img.pixel(x, y));
                if (c.alpha() > 200)
                    sum += c.hsvSaturationF(), ++n;
            }
        return n ? sum / n : 0.0;
    };
    for (const char *key : {"Stables", "Market"}) {
        const QImage &open = MapPicture::PlaceSprite(key, false, false);
        const QImage &closed = MapPicture::PlaceSprite(key, false, true);
        ASSERT_EQ(open.size(), closed.size());
        EXPECT_GT(saturation(open), 0.3) << key;
        EXPECT_LT(saturation(closed), 0.1) << key;
    }
    // An unknown key yields a null image.
    EXPECT_TRUE(MapPicture::PlaceSprite("Nowhere", false, false).isNull());
}
