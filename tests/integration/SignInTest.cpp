#include "support/LiveServer.h"

#include "core/GameSettings.h"
#include "core/Login.h"

using namespace qm;

class SignInTest : public LiveServerTest
{
protected:
    void SetUp() override
    {
        LiveServerTest::SetUp();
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

TEST_F(SignInTest, WrongPasswordIsRefusedWithTheNotice)
{
    Login *login = Login::instance();
    login->username = server.demoUser();
    login->password = "not-it";
    login->LoginWithPassword();
    ASSERT_TRUE(waitFor([] { return GameMessage::instance()->isVisible(); }));
    EXPECT_EQ(GameMessage::instance()->header(), "Error");
    EXPECT_EQ(gm->scene(), "Auth");
    EXPECT_TRUE(gm->player->auth_token.isEmpty());
}

TEST_F(SignInTest, OfflinePlayUsesAServerIssuedToken)
{
    signInAsDemo();
    ASSERT_FALSE(gm->player->auth_token.isEmpty());
    Login::LoginNoVerify(QString());
    ASSERT_TRUE(waitFor([&] { return gm->scene() == "Main"; }));
    EXPECT_GT(gm->player->id, 0);
}
