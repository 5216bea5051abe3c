#include "support/LiveServer.h"

#include "GameServer.h"
#include "core/Loading.h"
#include "core/Login.h"
#include "platform/FrameTicker.h"
#include "platform/Tweens.h"
#include "race/RaceList.h"
#include "race/Races.h"
#include "support/FaultProxy.h"
#include "ui/common/ConnectionBanner.h"
#include "protocol/RaceScripts.h"

using namespace qm;
using Fault = FaultProxy::Fault;

// The client's real request layer against the game server with the fault proxy between them:
// whatever the network does, the client finds its way back and tells the player meanwhile.
class FaultyNetworkTest : public LiveServerTest
{
protected:
    void configure(qms::EmbeddedServer::Options &o) override
    {
        o.fixedClock = true;
        o.timeScale = 4;
    }
    void SetUp() override
    {
        Tweens::instance().clear();
        Login::ResetForTests();
        Races::instance()->ResetForTests();
        RaceList::instance()->ResetForTests();
        LiveServerTest::SetUp();
        proxy = std::make_unique<FaultProxy>(server.baseUrl());
        ASSERT_TRUE(proxy->ok());
        Config::SetServer(proxy->url().toString());
        GameManager::requestTimeoutMs = 1000; // a hang gives up soon
        Loading::instance()->setView(&overlay);
        Loading::loadCount = 0;
    }
    void TearDown() override
    {
        Loading::instance()->setView(nullptr);
        RaceList::instance()->ResetForTests();
        Races::instance()->ResetForTests();
        Tweens::instance().clear();
        LiveServerTest::TearDown(); // before the proxy goes: no request is left half answered
        proxy.reset();
    }
    void breakNext(Fault f, const QString &script)
    {
        proxy->clearRules();
        proxy->addRule({f, script, 0, 1});
    }
    int seenOf(const QString &script) const
    {
        int n = 0;
        for (const auto &s : proxy->seen())
            n += s.target.contains(script.toUtf8());
        return n;
    }
    qint64 dbValue(const char *sql)
    {
        qint64 v = -1;
        server.runOnServer([&](qms::GameServer &g) { v = g.db().value(-1, sql); });
        return v;
    }

    std::unique_ptr<FaultProxy> proxy;
    QQuickItem overlay;
};

TEST_F(FaultyNetworkTest, RaceViewRecoversFromEachFaultUnderTheBanner)
{
    signInAsDemo();
    Races *races = Races::instance();
    ConnectionBanner *banner = ConnectionBanner::instance();
    const QString script = proto::race::GetNextRace;

    // An error status, an unreadable answer, a hang: each try fails, the spinner of the first
    // (modal) fetch goes, and the banner counts down a longer wait each time.
    struct Step
    {
        Fault fault;
        const char *text;
    };
    const Step steps[] = {
        {Fault::ServerError, "Can't reach the game server — retrying in 2 s"},
        {Fault::Garbage, "Can't reach the game server — retrying in 4 s"},
        {Fault::Hang, "Can't reach the game server — retrying in 8 s"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        breakNext(steps[i].fault, script);
        if (i == 0)
            races->Init();
        else
            banner->RetryNow();
        ASSERT_TRUE(waitFor([&] { return banner->retryWaiting(); }, 5000)) << "step " << i;
        EXPECT_EQ(banner->text(), steps[i].text);
        EXPECT_FALSE(Loading::instance()->showing()) << "step " << i;
        EXPECT_FALSE(races->isVisible());
    }
    EXPECT_FALSE(GameMessage::instance()->isVisible()) << "the banner tells, not a dialog per try";

    // The server answers again: the race comes up and the banner goes.
    proxy->clearRules();
    banner->RetryNow();
    ASSERT_TRUE(waitFor([&] { return races->isVisible(); }, 5000));
    EXPECT_FALSE(banner->shown());
    EXPECT_NE(races->race, nullptr);
    // One request per try, no hidden extra ones.
    EXPECT_EQ(seenOf(script), int(std::size(steps)) + 1);
}

TEST_F(FaultyNetworkTest, HungSignInClearsTheSpinnerAndTheNextTryGoesThrough)
{
    Login *login = Login::instance();
    login->Start();
    login->username = server.demoUser();
    login->password = demoPassword;
    breakNext(Fault::Hang, QStringLiteral("login.php"));
    login->LoginWithPassword();
    EXPECT_TRUE(Loading::instance()->showing());
    ASSERT_TRUE(waitFor([] { return !Loading::instance()->showing(); }, 5000)) << "endless spinner";
    ASSERT_TRUE(waitFor([] { return GameMessage::instance()->isVisible(); }));
    EXPECT_EQ(GameMessage::instance()->body().replace(QChar(0x00A0), ' '), Login::signInFailedText);
    GameMessage::instance()->Button1Click();
    EXPECT_EQ(gm->scene(), "Auth");

    proxy->clearRules();
    login->LoginWithPassword();
    ASSERT_TRUE(waitFor([&] { return gm->scene() == "Main"; }));
}

TEST_F(FaultyNetworkTest, AnUnreadableRaceListSaysSoInsteadOfNoRaces)
{
    signInAsDemo();
    breakNext(Fault::Garbage, proto::race::GetRaces);
    RaceList::instance()->Init(0);
    ASSERT_TRUE(waitFor([] { return GameMessage::instance()->isVisible(); }));
    EXPECT_EQ(GameMessage::instance()->body().replace(QChar(0x00A0), ' '), GameManager::unreadableAnswerText);
}

TEST_F(FaultyNetworkTest, AnAnswerLostOnTheWayDoesNotPlaceTheBetTwice)
{
    signInAsDemo();
    bool listed = false;
    gm->RequestAPI(proto::race::GetRaces, [&](const Json &) { listed = true; }); // the country's races are drawn up
    ASSERT_TRUE(waitFor([&] { return listed; }));
    const qint64 race = dbValue("SELECT r.id FROM races r JOIN players p ON p.country_id=r.cid WHERE p.username='demo' "
                                "AND r.race_type='' AND r.status<=2 ORDER BY r.start_ms LIMIT 1");
    ASSERT_GT(race, 0);
    for (int i = 0; i < 4000 && dbValue(qPrintable(QStringLiteral("SELECT status FROM races WHERE id=%1").arg(race))) < 2; ++i)
        server.advance(250);
    ASSERT_EQ(dbValue(qPrintable(QStringLiteral("SELECT status FROM races WHERE id=%1").arg(race))), 2);
    const qint64 cash = dbValue("SELECT cash FROM players WHERE username='demo'");

    // The server acts, then the connection closes before its answer (the HTTP layer may send the
    // same request again by itself).
    breakNext(Fault::CloseBeforeAnswer, proto::race::MakeBet);
    int answered = 0, failed = 0;
    gm->RequestAPI(proto::race::MakeBet + QStringLiteral("?bet=1&r=%1&a=10&bt=1&s1=1").arg(race),
                   [&](const Json &) { ++answered; }, [&] { ++failed; });
    ASSERT_TRUE(waitFor([&] { return answered + failed > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(answered + failed, 1);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM bets"), 1);
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE username='demo'"), cash - 10);
    // Nothing of the client's own tries the bet again: only the HTTP layer's re-send, same "chc".
    std::vector<QByteArray> bets;
    for (const auto &s : proxy->seen())
        if (s.target.contains("make-bet.php"))
            bets.push_back(s.target);
    ASSERT_FALSE(bets.empty());
    for (const QByteArray &t : bets)
        EXPECT_EQ(t, bets.front());
    EXPECT_FALSE(ConnectionBanner::instance()->shown());
}
