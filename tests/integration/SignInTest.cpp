#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/Login.h"
#include "model/PlayerData.h"
#include "platform/Platform.h"
#include "platform/QtHttpClient.h"
#include "ui/common/GameMessage.h"

#include "EmbeddedServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QTemporaryDir>

using namespace qm;

namespace {

// Runs the event loop until pred holds or five seconds pass.
template <typename Pred>
bool waitFor(Pred pred)
{
    QDeadlineTimer deadline(5000);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

} // namespace

class SignInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::installFakes(dir.path());
        Platform::get().http = std::make_shared<QtHttpClient>();
        qms::EmbeddedServer::Options o;
        o.dbPath = dir.path() + "/world.sqlite";
        o.seed = 7;
        o.demoPassword = "meadow-test";
        o.passwordIterations = 1000; // keep the hash cheap in tests
        const QUrl base = server.start(o);
        ASSERT_FALSE(base.isEmpty()) << server.error().toStdString();
        Config::SetServer(base.toString());
        GameManager::ResetForTests();
        GameMessage::ResetForTests();
        Login::ResetForTests();
        gm = GameManager::instance();
        gm->Start();
        dialogView = std::make_unique<QQuickItem>();
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        Login::instance()->Start();
    }
    void TearDown() override
    {
        GameMessage::ResetForTests();
        GameManager::ResetForTests();
        server.stop();
    }

    QTemporaryDir dir;
    qms::EmbeddedServer server;
    GameManager *gm = nullptr;
    std::unique_ptr<QQuickItem> dialogView;
};

TEST_F(SignInTest, DemoPlayerSignsInAndReachesTheMainScene)
{
    Login *login = Login::instance();
    login->username = server.demoUser();
    login->password = "meadow-test";
    login->LoginWithPassword();
    ASSERT_TRUE(waitFor([&] { return gm->scene() == "Main"; })) << "scene " << gm->scene().toStdString();
    EXPECT_FALSE(gm->player->auth_token.isEmpty());
    EXPECT_GT(gm->player->id, 0);
    EXPECT_GT(gm->player->countryID, 0);
    EXPECT_EQ(gm->gameSettings->un, server.demoUser());

    // The inventory request the main scene makes is answered without a refusal.
    gm->player->UpdateItems();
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
    gm->player->auth_token = server.issueDemoToken();
    ASSERT_FALSE(gm->player->auth_token.isEmpty());
    Login::LoginNoVerify(QString());
    ASSERT_TRUE(waitFor([&] { return gm->scene() == "Main"; }));
    EXPECT_GT(gm->player->id, 0);
}
