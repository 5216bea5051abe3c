#include "support/CoreFixture.h"

#include <algorithm>
#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "art/ArtLibrary.h"
#include "core/Config.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Tweens.h"
#include "race/CameraModes.h"
#include "race/RaceBackground.h"
#include "race/RaceNotice.h"
#include "race/RaceTrackItem.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "race/ReplayControls.h"
#include "race/TrackRunner.h"
#include "support/QmlHost.h"
#include "ui/widgets/WebLayoutResizer.h"

using namespace qm;

namespace {

// n runners 0.4 s apart (close: the first two 0.02 s apart, on the same curve).
QByteArray Card(qint64 id, int status, int timeToRace, int n, bool close = false, int length = 1000)
{
    Json j = Json::object();
    auto put = [&j](const std::string &k, const QString &v) { j.add(k, Json(v)); };
    put("raceid", QString::number(id));
    put("sraceid", QString::number(id));
    put("trackname", "Willowmere Downs");
    put("racelength", QString::number(length));
    put("horses", QString::number(n));
    put("trackcondition", "2");
    put("status", QString::number(status));
    put("spec1", "1");
    put("spec2", "0");
    put("prize1", "1000");
    put("timetorace", QString::number(timeToRace));
    put("trackstyle", "0");
    const char *names[] = {"Midnight Comet", "Saffron Dancer", "Copper Kettle", "Blue Meadow", "Thistledown",
                           "Quill and Ink", "Harbour Lights", "Juniper Gale", "Marigold Run", "Night Heron"};
    for (int i = 0; i < n; ++i) {
        const std::string p = "h" + std::to_string(i);
        put(p + "id", QString::number(id * 100 + i + 1));
        put(p + "name", QString::fromLatin1(names[i % 10]));
        put(p + "col1", QString::number(0x8b5a2b + i * 0x101010));
        put(p + "col2", QString::number(0x2b1d12 + i * 0x080808));
        put(p + "col3", QString::number(0xd63a2f + i * 0x003020));
        put(p + "col4", QString::number(0x2f6bd6 + i * 0x100010));
        put(p + "col5", QString::number(0xf4b731));
        put(p + "win", "3.5");
        put(p + "place", "1.8");
        put(p + "show", "1.2");
        put(p + "boosters", "0");
        put(p + "fx", "0");
        put(p + "sad", QString::number(i));
        put(p + "scen", QString::number(close && i < 2 ? 7 : (i * 7) % 36));
        put(p + "time", QString::number(close && i == 1 ? 14.02 : 14.0 + i * 0.4, 'f', 3));
    }
    return j.toBytes();
}

} // namespace

// The replay controls on screen, wide and in the tall window's race band, over the race panel.
class ReplayControlsViewTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Clock::setFixed(1'800'000'000'000LL);
        Tweens::instance().clear();
        RaceData::ResetCacheForTests();
        RunnerData::ResetCacheForTests();
        RaceBackground::Reset();
        Races::instance()->ResetForTests();
        Races::instance()->setInfoPanel(RaceUIPanel::instance());
        auto player = std::make_shared<PlayerData>();
        player->name = QStringLiteral("Rosalind");
        player->id = 500;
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
    }
    void TearDown() override
    {
        view.reset();
        RaceUIPanel::instance()->ResetForTests();
        Races::instance()->ResetForTests();
        WebLayoutResizer::ResetForTests();
        Config::lowFPSDetected = 0;
        Tweens::instance().clear();
        Clock::useSystem();
        CoreFixture::TearDown();
    }

    // The race layer as the main scene lays it out for a window of this size (tall: the band,
    // and the dock under it).
    void Host(QSize size)
    {
        WebLayoutResizer::instance()->SizeWindows(size.width(), size.height());
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nItem {\n"
                           "  Item { width: parent.width\n"
                           "    height: WebLayoutResizer.tall ? parent.height * (1 - WebLayoutResizer.midpoint)"
                           " + Theme.raceDockHeight : parent.height\n"
                           "    RaceView { width: parent.width\n"
                           "      height: parent.height - (WebLayoutResizer.tall ? Theme.raceDockHeight : 0) }\n"
                           "    RaceUIPanelView {} }\n"
                           "  RaceNoticeView {} }",
                           QUrl("qrc:/ReplayHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(size);
        view->rootObject()->setSize(QSizeF(size));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            FrameTicker::instance().advance(1.0 / 60);
        QCoreApplication::processEvents();
    }
    // By object name through the item tree (a repeater's items are not its QObject children).
    QQuickItem *Find(const char *name) { return test::FindItem(view->rootObject(), QString::fromLatin1(name)); }
    QRectF Rect(QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
    void Click(const char *name)
    {
        QQuickItem *item = Find(name);
        ASSERT_TRUE(item && item->isVisible()) << name;
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, Rect(item).center().toPoint());
    }

    // A live race of the player's horse 40 s away, and a run race replayed to mid-race.
    void ReplayWithOffer(qint64 id)
    {
        Races *races = Races::instance();
        RaceData::GetCachedCreate(id + 1)->hasHorse = (id + 1) * 100 + 2;
        races->Init();
        ASSERT_EQ(http().replyMatching("get-next-race.php", Card(id + 1, 2, 40, 10)), 1);
        RaceUIPanel::instance()->Init();
        RaceData::Create("", Json::parse(Card(id, 4, -300, 10).toStdString()));
        races->ReplayRace(RaceData::GetCached(id));
        ASSERT_TRUE(races->isReplaying());
        ASSERT_EQ(races->phase, Races::Phase::CountingDown);
        // Counting down, the race card shows: nothing of the replay lies over it.
        Frames(2);
        QQuickItem *card = Find("raceCard");
        ASSERT_TRUE(card && card->isVisible());
        for (const char *m : {"replayBar", "replayTag", "watchLive"}) {
            QQuickItem *a = Find(m);
            EXPECT_FALSE(a && a->isVisible() && Rect(a).intersects(Rect(card))) << m << " over the race card";
        }
        for (int i = 0; i < 2000 && races->phase == Races::Phase::CountingDown; ++i)
            Frames(1);
        for (int i = 0; i < 2000 && races->raceClock < 6; ++i)
            Frames(1);
        ASSERT_GE(races->raceClock, 6) << races->phaseName().toStdString();
    }

    // The tall window's race band at one moment: no two of the controls and overlays meet, and
    // together they hide no more than a tenth of the runners on screen.
    void CheckBand(const QString &phase, bool runnersInView = true)
    {
        Frames(2);
        view->grabWindow().save(QDir::temp().filePath(QStringLiteral("band_%1.png").arg(phase)));
        const QRectF band(0, 0, 720, 405);
        QList<QPair<QString, QRectF>> shown;
        for (const char *n : {"raceCard", "runnerOrder", "cashRow", "positionStrip", "playerName", "cameraButton",
                              "replayBar", "watchLive", "photoCaptionCard", "slowFramesLink", "mainNavButtons",
                              "tickerBar", "raceNoticeCard"}) {
            QQuickItem *item = Find(n);
            if (item && item->isVisible() && item->width() > 0 && item->height() > 0)
                shown.append({QString::fromLatin1(n), Rect(item)});
        }
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j) {
                const QRectF a = shown[i].second, b = shown[j].second;
                EXPECT_FALSE(a.intersects(b))
                    << phase.toStdString() << ": " << shown[i].first.toStdString() << " (" << a.x() << "," << a.y()
                    << " " << a.width() << "x" << a.height() << ") meets " << shown[j].first.toStdString() << " ("
                    << b.x() << "," << b.y() << " " << b.width() << "x" << b.height() << ")";
            }
        // The runners' boxes, sampled on a grid: how many of the points an overlay hides.
        const Races &races = *Races::instance();
        int seen = 0, hidden = 0;
        for (const auto &r : races.runners) {
            const QRectF box = RaceTrackItem::RunnerBox(races, *r, band.size()) & band;
            if (box.isEmpty())
                continue;
            for (int gy = 0; gy < 8; ++gy)
                for (int gx = 0; gx < 8; ++gx) {
                    const QPointF p(box.x() + (gx + 0.5) * box.width() / 8, box.y() + (gy + 0.5) * box.height() / 8);
                    ++seen;
                    hidden += std::any_of(shown.begin(), shown.end(), [&p](const auto &o) { return o.second.contains(p); });
                }
        }
        if (!runnersInView && seen == 0)
            return;
        ASSERT_GT(seen, 0) << phase.toStdString() << ": no runner in the band";

        EXPECT_LE(hidden, seen / 10) << phase.toStdString() << ": " << hidden << " of " << seen << " runner points hidden";
    }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(ReplayControlsViewTest, ControlsSitClearOfThePanelAndEachOneActs)
{
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        Host(size);
        ReplayWithOffer(size.width() == 1280 ? 7100 : 7200);
        Frames(2);
        view->grabWindow().save(QDir::temp().filePath(QStringLiteral("replay_controls_%1.png").arg(tag)));

        // (in the tall window's band the tag rides in the bar)
        const QList<const char *> mine = {"replayBar", size.width() == 1280 ? "replayTag" : "replayTagInBar", "watchLive"};
        const QList<const char *> theirs = {"raceCard", "runnerOrder", "soundToggle", "settingsButton", "cash",
                                            "mainNavButtons", "tickerBar", "cameraButton", "positionStrip"};
        for (const char *m : mine) {
            QQuickItem *a = Find(m);
            ASSERT_TRUE(a && a->isVisible()) << m << " " << tag.toStdString();
            for (const char *t : theirs) {
                QQuickItem *b = Find(t);
                if (!b || !b->isVisible())
                    continue;
                EXPECT_FALSE(Rect(a).intersects(Rect(b)))
                    << m << " overlaps " << t << " at " << tag.toStdString() << ": " << Rect(a).x() << ","
                    << Rect(a).y() << " " << Rect(a).width() << "x" << Rect(a).height() << " / " << Rect(b).x() << ","
                    << Rect(b).y() << " " << Rect(b).width() << "x" << Rect(b).height();
            }
        }

        // The notice of the player's own race comes up over everything: the bar steps clear of
        // it, and the offer that says the same goes.
        RaceNotice::instance()->show();
        Frames(2);
        QQuickItem *notice = Find("raceNoticeCard");
        ASSERT_TRUE(notice && notice->isVisible());
        EXPECT_FALSE(Rect(Find("replayBar")).intersects(Rect(notice))) << tag.toStdString();
        EXPECT_FALSE(Find("watchLive")->isVisible());
        for (const char *t : theirs) {
            QQuickItem *b = Find(t);
            EXPECT_FALSE(b && b->isVisible() && Rect(Find("replayBar")).intersects(Rect(b))) << t << " " << tag.toStdString();
        }
        view->grabWindow().save(QDir::temp().filePath(QStringLiteral("replay_controls_notice_%1.png").arg(tag)));
        RaceNotice::instance()->hide();
        Frames(2);

        // Each control does what it says, by a click where the player sees it.
        Races *races = Races::instance();
        Click("speed4");
        EXPECT_EQ(races->replaySpeed(), 4.0f) << tag.toStdString();
        Click("speed0");
        EXPECT_EQ(races->replaySpeed(), 0.25f);
        QQuickItem *scrub = Find("scrubBar");
        const QRectF s = Rect(scrub);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(int(s.x() + s.width() * 0.75), int(s.center().y())));
        EXPECT_NEAR(races->raceClock, 0.75 * races->clock.length(), 0.02 * races->clock.length());
        EXPECT_FALSE(races->scrubbing());
        const float before = races->raceClock;
        Click("skipButton");
        EXPECT_GT(races->raceClock, before);
        EXPECT_EQ(races->runnersOverLine, 10);
        Frames(3);
        EXPECT_EQ(races->phase, Races::Phase::Finished);
        Frames(2);
        EXPECT_FALSE(Find("replayBar")->isVisible());
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A close finish slows the replay down and says so, clear of the panel's buttons.
TEST_F(ReplayControlsViewTest, SlowMotionShowsOnACloseFinish)
{
    Host(QSize(1280, 720));
    Races *races = Races::instance();
    races->Init();
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(7301, 2, 90, 6)), 1);
    RaceUIPanel::instance()->Init();
    RaceData::Create("", Json::parse(Card(7300, 4, -300, 6, true).toStdString()));
    races->ReplayRace(RaceData::GetCached(7300));
    ReplayControls::instance()->SetSpeed(3);
    for (int i = 0; i < 3000 && !races->clock.slowMotion(); ++i)
        Frames(1);
    ASSERT_TRUE(races->clock.slowMotion());
    Frames(6);
    view->grabWindow().save(QDir::temp().filePath(QStringLiteral("replay_slow_motion.png")));
    QQuickItem *badge = Find("slowMotionBadge");
    ASSERT_TRUE(badge && badge->isVisible());
    for (const char *t : {"mainNavButtons", "tickerBar", "cameraButton", "soundToggle", "settingsButton"}) {
        QQuickItem *b = Find(t);
        ASSERT_TRUE(b) << t;
        EXPECT_FALSE(b->isVisible() && Rect(badge).intersects(Rect(b))) << t;
    }
    EXPECT_EQ(Find("speed3")->property("chosen").toBool(), true) << "the chosen 2x stays lit";

    // The photo at the line keeps its caption above the controls.
    for (int i = 0; i < 3000 && races->phase != Races::Phase::PhotoPause; ++i)
        Frames(1);
    ASSERT_EQ(races->phase, Races::Phase::PhotoPause);
    Frames(3);
    view->grabWindow().save(QDir::temp().filePath(QStringLiteral("replay_photo.png")));
    QQuickItem *caption = Find("photoCaptionCard");
    ASSERT_TRUE(caption && caption->isVisible());
    EXPECT_FALSE(Rect(caption).intersects(Rect(Find("replayBar"))));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// In the tall window the race band shows the horses at every phase, live and in a replay; the
// navigation and the ticker wait in the dock under it, and still act.
TEST_F(ReplayControlsViewTest, TallBandLeavesTheRunnersInSightAtEveryPhase)
{
    Host(QSize(720, 1280));
    Races *races = Races::instance();
    RaceData::GetCachedCreate(7501)->hasHorse = 750102;
    races->Init();
    ASSERT_EQ(http().replyMatching("get-next-race.php", Card(7501, 3, 6, 10, false, 2400)), 1);
    RaceUIPanel::instance()->Init();
    // Slow frames on: "Running slowly?" is one more overlay that must find room (a loaded machine
    // turns it on by itself, so the check must not depend on it being off).
    Config::lowFPSDetected = 1;
    emit races->overlayChanged();
    CheckBand("countdown");
    QQuickItem *nav = Find("mainNavButtons");
    ASSERT_TRUE(nav && nav->isVisible());
    EXPECT_GE(Rect(nav).top(), 405) << "the navigation sits under the band";
    EXPECT_LE(Rect(nav).bottom(), 1280 * (1 - WebLayoutResizer::instance()->midpoint) + 84 + 1);
    Click("myRacesButton");
    EXPECT_TRUE(std::any_of(http().sent().begin(), http().sent().end(),
                            [](const auto &r) { return r.url.toString().contains("get-my-races.php"); }))
        << "a button in the dock acts";

    for (int i = 0; i < 3000 && races->phase != Races::Phase::Racing; ++i)
        Frames(1);
    for (int i = 0; i < 3000 && races->raceClock < 5; ++i)
        Frames(1);
    ASSERT_EQ(races->phase, Races::Phase::Racing);
    QQuickItem *order = Find("runnerOrder");
    ASSERT_TRUE(order && order->isVisible()) << "the running order shows in a long race";
    CheckBand("racing");
    // The position strip starts folded; opened, it is a slim column that still keeps apart.
    QQuickItem *strip = Find("positionStrip");
    ASSERT_TRUE(strip && strip->isVisible());
    const qreal folded = strip->height();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Rect(strip).center().toPoint());
    Frames(2);
    EXPECT_GT(strip->height(), folded + 40);
    CheckBand("racing_strip");
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Rect(strip).topLeft().toPoint() + QPoint(30, 16));
    Frames(2);
    EXPECT_EQ(strip->height(), folded);

    for (int i = 0; i < 3000 && races->phase != Races::Phase::PhotoPause; ++i)
        Frames(1);
    ASSERT_EQ(races->phase, Races::Phase::PhotoPause);
    CheckBand("photo");
    for (int i = 0; i < 3000 && races->phase != Races::Phase::Finished; ++i)
        Frames(1);
    CheckBand("finish", false); // the field may be past the post and out of the picture

    ReplayWithOffer(7600);
    CheckBand("replay");
    Click("speed3");
    EXPECT_EQ(races->replaySpeed(), 2.0f);
    // The camera selector opens along the bottom row, the replay row giving way; every option is
    // inside the band, and a pick closes it and brings the row back.
    Click("cameraButton");
    Frames(60);
    CheckBand("replay_camera");
    QQuickItem *options = Find("cameraOptionsInBand");
    ASSERT_TRUE(options && options->isVisible());
    EXPECT_GE(Rect(options).left(), 0);
    EXPECT_LE(Rect(options).right(), 720);
    EXPECT_FALSE(Find("replayBar")->isVisible());
    const QRectF first = Rect(options->childItems().first());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, first.center().toPoint());
    Frames(60);
    EXPECT_EQ(CameraModes::instance()->windowState, 0);
    EXPECT_TRUE(Find("replayBar")->isVisible());

    // A live resize to a wide window and back: the dock goes, the buttons stand in their column
    // over the track's right side, then come back under the band.
    auto resize = [this](QSize to) {
        WebLayoutResizer::instance()->SizeWindows(to.width(), to.height());
        view->resize(to);
        view->rootObject()->setSize(QSizeF(to));
        Frames(2);
    };
    resize(QSize(1280, 720));
    EXPECT_GT(Rect(nav).left(), 1000);
    EXPECT_LE(Rect(nav).bottom(), 720 - 46);
    EXPECT_EQ(Rect(Find("tickerBar")).bottom(), 720);
    resize(QSize(720, 1280));
    EXPECT_GE(Rect(nav).top(), 405);
    EXPECT_EQ(Rect(Find("tickerBar")).top(), 405);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
