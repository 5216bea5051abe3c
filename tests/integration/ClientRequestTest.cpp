// The client's own request layer against the real server: envelope, form encoding and the
// generic fields must agree on both sides.
#include <QEventLoop>

#include "server/ServerFixture.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Platform.h"
#include "platform/QtHttpClient.h"
#include "support/FakePlatform.h"

namespace {

class ClientRequests : public ServerFixture
{
protected:
    // The base class starts the server first, since SetServer needs its address. The manager is
    // reset before gm is fetched, so gm is not a pointer taken before the reset.
    void SetUp() override
    {
        ServerFixture::SetUp();
        qm::installFakePlatform(clientDir.path());
        qm::Platform::get().http = std::make_shared<qm::QtHttpClient>();
        qm::Config::SetServer(base.toString());
        qm::GameManager::ResetForTests();
        gm = qm::GameManager::instance();
        gm->player = std::make_shared<qm::PlayerData>();
        qm::PlayerData::SetSignedIn(gm->player);
    }
    void TearDown() override
    {
        qm::GameManager::ResetForTests();
        ServerFixture::TearDown();
    }

    // Sends through RequestAPI and waits for either callback.
    std::optional<qm::Json> request(const QString &url, const qm::Form &form = {})
    {
        // Stays empty when the failure callback runs, so ASSERT_TRUE on the result tells a failed
        // request from an answer that reports a refusal.
        std::optional<qm::Json> answer;
        bool done = false;
        QEventLoop loop;
        gm->RequestAPI(
            url,
            [&](const qm::Json &j) {
                answer = j;
                done = true;
                loop.quit();
            },
            [&] {
                done = true;
                loop.quit();
            },
            false, form);
        // A callback may already have run inside RequestAPI. Its quit() then had no running loop
        // to stop, and exec() would wait forever. The callbacks hold references to these locals,
        // so the function must not return before one of them has run.
        if (!done)
            loop.exec();
        return answer;
    }

    QTemporaryDir clientDir;
    qm::GameManager *gm = nullptr;
};

TEST_F(ClientRequests, SignInDetailsAndTravelUpdateThePlayer)
{
    const auto login = request(QStringLiteral("login.php"),
                               {{QStringLiteral("un"), QStringLiteral("demo")}, {QStringLiteral("pw"), QString::fromUtf8(kDemoPassword)}});
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->has("success"));
    // The success callback above only copies the JSON, so the token, cash and id seen here were
    // put into the player on the client's own path, not by the test.
    EXPECT_EQ(gm->player->auth_token.size(), 64);
    EXPECT_EQ(gm->player->cash, 150000);
    EXPECT_EQ(gm->player->id, dbValue("SELECT id FROM players WHERE username='demo'"));
    const int home = gm->player->countryID;
    EXPECT_GT(home, 0);

    // The token now travels in the envelope.
    const auto details = request(QStringLiteral("get-my-details.php"));
    ASSERT_TRUE(details);
    // An answer without "sesslost" shows that the server accepted the token taken from the
    // sign-in.
    EXPECT_FALSE(details->has("sesslost"));
    EXPECT_TRUE(details->has("hrcount"));

    // Picks a country whose creq is 0, then checks that the move reaches the player's id and name
    // without a further request.
    const qint64 open = dbValue("SELECT id FROM countries WHERE creq=0 LIMIT 1");
    const auto moved = request(QStringLiteral("change-country.php?c=%1").arg(open));
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->has("success"));
    EXPECT_EQ(gm->player->countryID, open);
    EXPECT_EQ(gm->player->countryName, QStringLiteral("Brightwater"));
}

TEST_F(ClientRequests, WrongPasswordAndLostSessionAnswerAsTheClientExpects)
{
    const auto login = request(QStringLiteral("login.php"), {{QStringLiteral("un"), QStringLiteral("demo")}, {QStringLiteral("pw"), QStringLiteral("x")}});
    ASSERT_TRUE(login);
    // A refused sign-in still arrives through the success callback, with "fail" in its JSON.
    EXPECT_EQ(login->str("fail"), QStringLiteral("1"));
    EXPECT_TRUE(gm->player->auth_token.isEmpty());

    // No token was stored, so this request goes out without a session. The "sesslost" answer also
    // comes through the success callback.
    const auto next = request(QStringLiteral("get-next-race.php"));
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->has("sesslost"));
}

} // namespace
