/*
 * Plays races over real HTTP against a server running inside the test, with the race view on
 * screen. SetUp() starts the server on a temporary database, signs in and opens the window; after
 * that, time moves only when a test moves it. Frame() takes the client clock, the server and the
 * frame ticker on together, and the tests call it until Races reaches the phase they want. A frame
 * budget ends a wait that does not come true.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include "art/ArtLibrary.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/Login.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Platform.h"
#include "platform/QtHttpClient.h"
#include "platform/Tweens.h"
#include "race/RaceBackground.h"
#include "race/RaceTrackItem.h"
#include "race/Races.h"
#include "ui/common/GameMessage.h"

#include "quellmare/server/EmbeddedServer.h"
#include "support/LiveServer.h"
#include "support/FakePlatform.h"

using namespace qm;

// The race view against the substitute server: signs in as the demo player and plays races one
// after another, taking pictures at the countdown, mid-race, the photo and the finish.
class RaceServerCycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installFakePlatform(dir.path());
        // The fake platform is installed first and then its HTTP client is exchanged for the real
        // one, so that requests reach the embedded server.
        Platform::get().http = std::make_shared<QtHttpClient>();
        qms::EmbeddedServer::Options o;
        o.dbPath = dir.path() + "/world.sqlite";
        o.seed = 11;
        o.demoPassword = "meadow-test";
        o.passwordIterations = 1000;
        // The server's time is moved by server.advance(), in step with Clock on the client side.
        o.fixedClock = true;
        o.timeScale = 4; // a race every 30 s
        const QUrl base = server.start(o);
        // After a fatal failure in SetUp() the test body does not run, so the bodies can count on
        // a signed-in player and an exposed window.
        ASSERT_FALSE(base.isEmpty()) << server.error().toStdString();
        Config::SetServer(base.toString());
        Clock::setFixed(1'800'000'000'000LL);
        Tweens::instance().clear();
        // These singletons outlive a test, so what the previous one left in them is cleared before
        // the game starts.
        GameManager::ResetForTests();
        GameMessage::ResetForTests();
        Login::ResetForTests();
        RaceBackground::Reset();
        Races::instance()->ResetForTests();
        gm = GameManager::instance();
        gm->Start();
        // The token has to be on the player before the login below, which is given no password.
        gm->player->auth_token = server.issueDemoToken();
        Login::LoginNoVerify(QString());
        // The login answers arrive over a socket, so the main scene is waited for.
        ASSERT_TRUE(waitFor([this] { return gm->scene() == "Main"; }));

        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        // Image sources are looked up when the component is created, so their provider is
        // installed before that.
        art::installArtImageProvider(view->engine());
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nItem { RaceView { anchors.fill: parent } }",
                           QUrl("qrc:/RaceCycleHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(1280, 720);
        view->rootObject()->setSize(QSizeF(1280, 720));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The view goes first, then the game state it shows, and the server last, when the client
        // objects that talk to it have been reset.
        view.reset();
        Races::instance()->ResetForTests();
        Tweens::instance().clear();
        GameMessage::ResetForTests();
        GameManager::ResetForTests();
        Clock::useSystem();
        server.stop();
    }

    // One frame of game time on both sides, with the answers that arrived meanwhile.
    void Frame()
    {
        // Both clocks move before the ticker, so the frame's logic already sees the new time. The
        // 33 ms and the 0.033 s are the same step and must be changed together, or the race on
        // screen drifts away from the server's.
        Clock::advanceMs(33);
        server.advance(33);
        FrameTicker::instance().advance(0.033);
        // Delivers the network replies that have come in, for at most 2 ms, so a frame stays
        // short.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    void Shot(const QString &name) { view->grabWindow().save(QDir::temp().filePath(name)); }

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it, while the folder with the database still
    // exists.
    qms::EmbeddedServer server;
    GameManager *gm = nullptr;
    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(RaceServerCycleTest, PlaysTwoRacesInARowFromTheServer)
{
    Races *races = Races::instance();
    races->Init();
    std::vector<qint64> played;
    int frames = 0;
    // 7200 frames of 33 ms are 237.6 s. With a race every 30 s that leaves room for several more
    // than the two needed.
    const int budget = 30 * 60 * 4; // four minutes of game time
    while (played.size() < 2 && frames < budget) {
        // On the second pass the phase is still Finished from the race before, so this waits for
        // the next countdown.
        while (races->phase != Races::Phase::CountingDown && frames < budget)
            Frame(), ++frames;
        const QString n = QString::number(played.size() + 1);
        ASSERT_TRUE(races->race) << "no race came";
        EXPECT_EQ(races->race->status, 3);
        EXPECT_EQ(races->runners.size(), races->race->horses.size());
        EXPECT_GE(races->runners.size(), 2u);
        Frame();
        Shot("cycle" + n + "_countdown.png");
        while (races->phase == Races::Phase::CountingDown && frames < budget)
            Frame(), ++frames;
        // T becomes the longest time among the runners, and the mid-race picture is taken once
        // half of it has passed: with 24 s, just after 12 s.
        float T = 0;
        for (const TrackRunner *r : races->processRunners)
            T = std::max(T, r->timing.totalTime);
        // The flags keep both pictures to one per race, although their conditions hold for many
        // frames.
        bool mid = false, photo = false;
        while (races->phase != Races::Phase::Finished && frames < budget) {
            Frame(), ++frames;
            if (!mid && races->raceClock > T * 0.5f) {
                Shot("cycle" + n + "_mid.png");
                mid = true;
            }
            if (!photo && races->phase == Races::Phase::PhotoPause) {
                Shot("cycle" + n + "_photo.png");
                photo = true;
            }
        }
        ASSERT_EQ(races->phase, Races::Phase::Finished);
        EXPECT_EQ(races->runnersOverLine, int(races->runners.size()));
        Shot("cycle" + n + "_finish.png");
        played.push_back(races->race->raceID);
    }
    ASSERT_EQ(played.size(), 2u);
    // Different ids show that the second pass did not meet the first race again.
    EXPECT_NE(played[0], played[1]);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The demo player's horse entered in a race of the server: when that race comes it runs with
// its tag on the track, and the photo caption names and points at the runners it catches.
TEST_F(RaceServerCycleTest, TheEnteredHorseRunsTaggedOnTheTrack)
{
    // Makes a blocking call out of an asynchronous request: waitFor() holds on until the callback
    // has filled the locals. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    auto ask = [this](const QString &url) {
        Json answer;
        bool done = false;
        gm->RequestAPI(url, [&](const Json &j) {
            answer = j;
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; })) << url.toStdString();
        return answer;
    };
    const Json horses = ask("get-raceable-horses.php");
    const qint64 horse = horses.str("myh0id").toLongLong();
    ASSERT_GT(horse, 0) << "the demo player has no raceable horse";
    const Json list = ask("get-races.php");
    // Races taking entries, the soonest first.
    std::vector<std::pair<int, QString>> open;
    // The answer is flat, with keys r0raceid, r1raceid and so on; the first missing number ends
    // the list.
    for (int i = 0; list.has("r" + std::to_string(i) + "raceid"); ++i) {
        const std::string r = "r" + std::to_string(i);
        if (list.str(r + "status") == QLatin1String("1"))
            open.emplace_back(list.str(r + "timetorace").toInt(), list.str(r + "raceid"));
    }
    // Pairs sort by their first part, the seconds to the race, and by id where those are equal: 40
    // s comes before 95 s.
    std::sort(open.begin(), open.end());
    qint64 race = 0;
    for (const auto &[toRace, id] : open) {
        Json entered = ask(QStringLiteral("enter-horse.php?r=%1&h=%2").arg(id).arg(horse));
        // The server may ask for a confirmation instead of entering the horse; the same request is
        // then sent again with confirm=1. A success carries the horse's id, and any other answer
        // moves on to the next race.
        if (entered.has("confirm"))
            entered = ask(QStringLiteral("enter-horse.php?r=%1&h=%2&confirm=1").arg(id).arg(horse));
        if (entered.str("success").toLongLong() == horse) {
            race = id.toLongLong();
            break;
        }
    }
    ASSERT_GT(race, 0) << "no race took the horse";
    RaceData::GetCachedCreate(race)->hasHorse = horse;
    GameMessage::ResetForTests(); // refusals of the races tried first

    // The view opens once the field is drawn, so the horse's race is the next one it is shown.
    for (int t = 0; t < 600 && ask(QStringLiteral("get-race.php?r=%1").arg(race)).str("r0status") != QLatin1String("2"); ++t) {
        // Both clocks go on by half a second while no frame is ticked, at most 600 times or 300 s,
        // until the server gives the race status 2.
        Clock::advanceMs(500);
        server.advance(500);
    }
    Races *races = Races::instance();
    races->Init();
    auto *track = view->rootObject()->findChild<RaceTrackItem *>();
    ASSERT_NE(track, nullptr);
    int frames = 0;
    const int budget = 30 * 60 * 3;
    auto ours = [&] { return races->race && races->race->raceID == race; };
    // Other races may be shown first, so the id is checked along with the phase. The budget of
    // 5400 frames, about 178 s, is shared with the loop to the finish below.
    while (!(ours() && races->phase == Races::Phase::Racing && races->raceClock > 4) && frames < budget)
        Frame(), ++frames;
    ASSERT_TRUE(ours()) << "the race with the horse never came";
    int tagged = 0;
    // A comparison adds 1 or 0, so this counts the tags in the frame's sprite list; one means that
    // no other runner has one.
    for (const TrackSprite &sp : track->BuildFrame(*races, track->size(), 0))
        tagged += sp.key.startsWith(QLatin1String("ownMark/"));
    EXPECT_EQ(tagged, 1);
    Shot("server_own_race.png");
    bool photo = false;
    while (races->phase != Races::Phase::Finished && frames < budget) {
        Frame(), ++frames;
        if (!photo && races->phase == Races::Phase::PhotoPause) {
            // One more frame goes by before the target is read, so the view has worked with the
            // pause.
            Frame();
            EXPECT_FALSE(track->photoTarget().isEmpty());
            Shot("server_own_photo.png");
            photo = true;
        }
    }
    EXPECT_TRUE(photo);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

