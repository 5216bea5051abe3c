/*
 * Checks the game manager's single instance, link routing, pause signals and scene changes,
 * together with the static server settings. The manager tests call it directly and read the
 * outcome from its scene, its signals, the recorded navigation or the sent requests. The settings
 * test uses no fixture because it touches static values alone.
 */
#include "support/CoreFixture.h"
#include "support/NavRecorder.h"

#include <QCoreApplication>
#include <QPointer>

using namespace qm;

class GameManagerTest : public CoreFixture
{
};

TEST_F(GameManagerTest, SecondManagerDestroysItself)
{
    QPointer<GameManager> second = GameManager::Spawn();
    EXPECT_EQ(second.data(), gm);
    EXPECT_EQ(GameManager::current, gm);
    // Runs deletions that were put off with deleteLater; without this a doomed object would still
    // be alive at the last check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GameManager::instance(), gm);
}

TEST_F(GameManagerTest, LinksRouteByVerbAndIgnoreTheRest)
{
    NavRecorder panels;
    panels.add(QStringList {"RunnerDetail", "PlayerProfile", "RaceResults"});
    // A link needs a known verb and exactly one numeric argument. A missing, extra or non-numeric
    // argument, an unknown verb, an empty string and a doubled space all open nothing. The user id
    // 9000000000 does not fit in 32 bits and must arrive whole.
    for (const char *link : {"event:ViewResults 77", "event:ViewHorse", "event:ViewHorse 5 6", "event:ViewUser x12",
                             "event:Other 3", "event:ViewUser 9000000000", "", "event:ViewHorse  5"})
        gm->HandleGenericLinks(link);
    QStringList calls;
    for (const auto &c : panels.calls)
        calls << c.panel + " " + QString::number(c.args.id);
    EXPECT_EQ(calls, QStringList({"RaceResults 77", "PlayerProfile 9000000000"}));
}

TEST_F(GameManagerTest, PauseAndFocus)
{
    int resumed = 0;
    // Starts negative so that an untouched value can be told from a real elapsed time, which is
    // zero or more.
    double caughtUp = -1;
    // Declared after the variables the lambda captures, so it is destroyed first and cuts the
    // connection before they go.
    QObject guard;
    QObject::connect(gm, &GameManager::focusRegained, &guard, [&](double e) { ++resumed, caughtUp = e; });
    gm->OnApplicationPause(true);
    EXPECT_TRUE(gm->isPaused);
    gm->OnApplicationFocus(false);
    EXPECT_FALSE(gm->isPaused);
    EXPECT_EQ(resumed, 0);
    EXPECT_LT(caughtUp, 0);
    gm->OnApplicationPause(false);
    gm->OnApplicationFocus(true);
    // Coming back produces two calls but one signal, so listeners catch up once.
    EXPECT_EQ(resumed, 1);
    EXPECT_GE(caughtUp, 0);
}

TEST_F(GameManagerTest, UnfreezeOfferAndSceneSwitches)
{
    gm->AcceptUnfreezeOffer();
    ASSERT_EQ(http().sent().size(), 1u);
    EXPECT_TRUE(http().last().url.toString().startsWith("http://game.test/tarrow/res-horse.php?tok="));
    // A fail answer must leave the scene alone; the same call with success then moves to the race.
    gm->LoginSuccess(Json::parse(R"({"fail":"1"})"));
    EXPECT_NE(gm->scene(), "Race");
    gm->LoginSuccess(Json::parse(R"({"success":"1"})"));
    EXPECT_EQ(gm->scene(), "Race");
    ExitScreen::ExitGame("ignored");
    EXPECT_EQ(gm->scene(), "Exit");
    TrainHorse::HorseTrainers("");
    EXPECT_EQ(gm->scene(), "Trainers");
}

TEST(ConfigTest, ServerBasesAndDevSwitch)
{
    Config::SetServer("http://127.0.0.1:5000");
    EXPECT_EQ(Config::baseURL, "http://127.0.0.1:5000/");
    EXPECT_EQ(Config::appURL, "http://127.0.0.1:5000/tarrow/");
    EXPECT_EQ(Config::chatAPI, "http://127.0.0.1:5000/chat/");
    Config::SetDev();
    EXPECT_TRUE(Config::isDev);
    EXPECT_EQ(Config::chatRoom, "tarrowDev");
    EXPECT_EQ(Config::appURL, Config::devBaseURL + "tarrow/");
    // These values are static and would otherwise carry over into tests that run later in the same
    // process.
    Config::isDev = false;
    Config::chatRoom = "tarrow";
}
