/*
 * Drives the client's login against a live server and checks the scene, token and player fields it
 * leads to, for a right password, a wrong one and offline play. One test also collects the log of
 * a whole sign-in and searches it for secrets. Answers arrive later than the calls that ask for
 * them, so the tests wait for a visible result before they check the rest.
 */
#include "support/LiveServer.h"

#include "core/GameSettings.h"
#include "core/Login.h"
#include "platform/Log.h"

#include "support/LogCapture.h"

using namespace qm;

class SignInTest : public LiveServerTest
{
protected:
    void SetUp() override
    {
        LiveServerTest::SetUp();
        // The reset comes before Start, so nothing an earlier test left in the login is carried
        // into this one.
        Login::ResetForTests();
        Login::instance()->Start();
    }
};

TEST_F(SignInTest, DemoPlayerSignsInAndReachesTheMainScene)
{
    Login *login = Login::instance();
    login->username = server.demoUser();
    login->password = demoPassword;
    login->LoginWithPassword();
    ASSERT_TRUE(waitFor([&] { return gm->scene() == "Main"; })) << "scene " << gm->scene().toStdString();
    EXPECT_FALSE(gm->player->auth_token.isEmpty());
    EXPECT_GT(gm->player->id, 0);
    EXPECT_GT(gm->player->countryID, 0);
    EXPECT_EQ(gm->gameSettings->un, server.demoUser());

    // The inventory request the main scene makes is answered without a refusal.
    gm->UpdateItems();
    ASSERT_TRUE(waitFor([&] { return gm->player->itemsLoaded; }));
    EXPECT_FALSE(GameMessage::instance()->isVisible()) << GameMessage::instance()->body().toStdString();
}

// Every debug line of a sign-in, the embedded server's and Qt's own included (Qt's HTTP server
// dumps each request with its address), read back through the filter the game installs.
TEST_F(SignInTest, NoLogLineCarriesTheTokenOrThePassword)
{
    // The capture is in place before the filter and before the login, so the whole sign-in is
    // collected.
    auto log = std::make_unique<LogCapture>();
    InstallLogRedaction();
    Login *login = Login::instance();
    login->username = server.demoUser();
    login->password = demoPassword;
    login->LoginWithPassword();
    const bool reached = waitFor([&] { return gm->scene() == "Main"; });
    gm->UpdateItems();
    waitFor([&] { return gm->player->itemsLoaded; });
    // The lines are taken and the capture ended before the wait's result is asserted, so a failure
    // is reported with the capture gone.
    const QStringList lines = log->taken();
    log.reset();
    ASSERT_TRUE(reached);

    const QString token = gm->player->auth_token;
    // An empty token would be found in every line, and a very short one could match by chance.
    ASSERT_GE(token.size(), 16);
    // Without this the loop below would also pass on a log that held no requests at all.
    EXPECT_TRUE(lines.join('\n').contains("get-my-details.php?tok=&")) << "requests are logged, only blanked";
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String(demoPassword))) << line.toStdString();
    }
}

TEST_F(SignInTest, WrongPasswordIsRefusedWithTheNotice)
{
    Login *login = Login::instance();
    login->username = server.demoUser();
    login->password = "not-it";
    login->LoginWithPassword();
    // The token is empty before any answer too, so the checks below mean something only once the
    // notice is up.
    ASSERT_TRUE(waitFor([] { return GameMessage::instance()->isVisible(); }));
    EXPECT_EQ(GameMessage::instance()->header(), "Error");
    EXPECT_EQ(gm->scene(), "Auth");
    EXPECT_TRUE(gm->player->auth_token.isEmpty());
}

TEST_F(SignInTest, OfflinePlayUsesAServerIssuedToken)
{
    signInAsDemo();
    // The token must be there first, because the call below gives no password.
    ASSERT_FALSE(gm->player->auth_token.isEmpty());
    Login::LoginNoVerify(QString());
    ASSERT_TRUE(waitFor([&] { return gm->scene() == "Main"; }));
    EXPECT_GT(gm->player->id, 0);
}
