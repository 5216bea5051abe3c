/*
 * Checks signing in, from the password form through the request for the player's details to the
 * first scene, along with the account forms beside it. A good sign-in answer is saved first and
 * then triggers the details request; the details answer decides the view, marks horses that are in
 * races and opens the main scene once notices are closed. Failures must end the spinner and leave
 * the player on the sign-in scene. Login, the dialog and the horse and race caches are shared
 * state, so the fixture resets them before starting anything.
 */
#include "support/CoreFixture.h"

#include "core/GameSettings.h"
#include "core/Loading.h"
#include "core/Login.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "ui/common/GameMessage.h"
#include "support/LogCapture.h"

#include <QFile>
#include <functional>
#include <QLoggingCategory>
#include <QQuickItem>

using namespace qm;

class LoginTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        Login::ResetForTests();
        // The caches hand out shared objects by id, so a horse marked in one test would still be
        // marked in the next.
        RunnerData::ResetCacheForTests();
        RaceData::ResetCacheForTests();
        gm->Start();
        dialogView = std::make_unique<QQuickItem>();
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        login = Login::instance();
        // Started last, when the manager is running and the dialog has a view to show errors in.
        login->Start();
    }
    void TearDown() override
    {
        // Comes before the base fixture's teardown and before dialogView is destroyed, so the
        // singletons are reset while both still exist.
        GameMessage::ResetForTests();
        Login::ResetForTests();
        CoreFixture::TearDown();
    }
    void signIn(const QString &user, const QString &pw)
    {
        login->username = user;
        login->password = pw;
        login->LoginWithPassword();
    }
    std::unique_ptr<QQuickItem> dialogView;
    Login *login = nullptr;
};

TEST_F(LoginTest, SuccessSavesSignInBeforeDetailsAndNeverLeaksSecrets)
{
    // Begins before the sign-in so that the lines of both requests and both answers can be
    // searched.
    auto log = std::make_unique<LogCapture>();
    signIn("rider", "hunter22");
    ASSERT_EQ(http().sent().size(), 1u);
    EXPECT_TRUE(http().sent()[0].url.toString().contains("login.php"));
    EXPECT_EQ(http().sent()[0].body, "un=rider&pw=hunter22");
    http().replyNext(R"({"success":"1","token":"SECRETTOKEN","pid":"42"})");

    // Saved first, then the details are asked for with the new token.
    EXPECT_EQ(gm->gameSettings->un, "rider");
    EXPECT_EQ(gm->gameSettings->lastUserID, 42);
    // The password goes to the credential store under the player's name; the settings file keeps
    // the name and the last user id.
    EXPECT_EQ(credentials().m_secrets["player:rider"], "hunter22");
    ASSERT_EQ(http().sent().size(), 2u);
    EXPECT_TRUE(http().sent()[1].url.toString().contains("get-my-details.php"));
    EXPECT_TRUE(http().sent()[1].url.toString().contains("tok=SECRETTOKEN"));
    http().replyNext(R"({"cid":"1"})");
    EXPECT_EQ(gm->scene(), "Main");

    const QStringList lines = log->taken();
    log.reset();
    EXPECT_TRUE(lines.join("\n").contains("get-my-details.php?tok=&")); // the capture saw the requests
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains("SECRETTOKEN")) << line.toStdString();
        EXPECT_FALSE(line.contains("hunter22")) << line.toStdString();
    }
    // The file on disk is read as raw bytes, so a secret would be found under whatever key it was
    // written.
    QFile f(GameSettings::FilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    EXPECT_FALSE(file.contains("hunter22"));
    EXPECT_FALSE(file.contains("SECRETTOKEN"));
}

// The answer in query-text form is logged after decoding: its token must not be.
TEST_F(LoginTest, QueryTextSignInAnswerIsLoggedWithoutItsToken)
{
    auto log = std::make_unique<LogCapture>();
    signIn("rider", "hunter22");
    http().replyNext("success=1&token=SECRETTOKEN&pid=42");
    http().replyNext("cid=1&cash=100");
    const QStringList lines = log->taken();
    log.reset();
    // The token must be blank in the log line but intact in the player's data, because later
    // requests need it.
    EXPECT_EQ(gm->player->auth_token, "SECRETTOKEN");
    EXPECT_EQ(gm->scene(), "Main");
    EXPECT_TRUE(lines.join("\n").contains("success=1&token=&pid=42"));
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains("SECRETTOKEN")) << line.toStdString();
        EXPECT_FALSE(line.contains("hunter22")) << line.toStdString();
    }
}

// No answer, an error or an unreadable answer: the spinner goes and the player is told.
TEST_F(LoginTest, FailedSignInClearsTheSpinnerAndSaysSo)
{
    QQuickItem overlay;
    // The indicator counts requests only while it has a view, so without this the spinner checks
    // could not succeed.
    Loading::instance()->setView(&overlay);
    Loading::loadCount = 0;
    GameMessage *d = GameMessage::instance();
    // Each entry looks up the sent list when it runs, not when it is built, so the index points at
    // the request signIn has just made.
    const std::function<void()> fail[] = {
        [&] { http().replyNetworkError(http().sent().size() - 1, "no answer within 15000 ms"); },
        [&] { http().replyNext("", 500); },
        [&] { http().replyNext("\x01\x02<html>not an answer"); },
    };
    for (const auto &f : fail) {
        signIn("rider", "hunter22");
        ASSERT_TRUE(Loading::instance()->showing());
        f();
        EXPECT_FALSE(Loading::instance()->showing());
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->body().replace(QChar(0x00A0), ' '), Login::signInFailedText);
        // Closes the notice so that the next round starts with no dialog and its own message is
        // the one checked.
        d->Button1Click();
    }
    // The details request fails the same way after a good sign-in.
    signIn("rider", "hunter22");
    http().replyNext(R"({"success":"1","token":"T","pid":"42"})");
    // The spinner must still be up here, because a good sign-in goes directly into the details
    // request.
    ASSERT_TRUE(Loading::instance()->showing());
    http().replyNetworkError(http().sent().size() - 1);
    EXPECT_FALSE(Loading::instance()->showing());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(gm->scene(), "Auth");
    // The overlay is a local, so the indicator has to let go of it before the test returns.
    Loading::instance()->setView(nullptr);
}

TEST_F(LoginTest, WrongPasswordQueuesTheErrorAndOtherFailsDoNothing)
{
    signIn("rider", "nope");
    // Code 1 means wrong credentials: the dialog reports it and the typed name stays in the form.
    http().replyNext(R"({"fail":"1"})");
    GameMessage *d = GameMessage::instance();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->header(), "Error");
    EXPECT_EQ(d->body().replace(QChar(0x00A0), ' '), "Your username/password are incorrect");
    EXPECT_EQ(login->username, "rider");
    d->Button1Click();

    signIn("rider", "nope");
    http().replyNext(R"({"fail":"2"})");
    EXPECT_FALSE(d->isVisible());
    // Two sign-ins make two requests, so neither failure went on to ask for the details.
    EXPECT_EQ(http().sent().size(), 2u);
    EXPECT_EQ(gm->scene(), "Auth");
}

TEST_F(LoginTest, DetailsDecideTheFirstView)
{
    struct Case { const char *answer; bool inRaces; };
    const Case cases[] = {
        {R"({"cid":"3"})", true},
        {R"({"cid":"3","newbie":"1"})", false},
        {R"({})", false},
    };
    for (const Case &c : cases) {
        // Seeded with the opposite of the expected value, so a call that left the flag alone would
        // fail. A country without newbie leads to the races; newbie or a missing country does not.
        Login::isInRaces = !c.inRaces;
        login->GetPlayerInitReturn(Json::parse(c.answer));
        EXPECT_EQ(Login::isInRaces, c.inRaces) << c.answer;
    }
}

TEST_F(LoginTest, HorsesInRacesAreMarkedOnce)
{
    // Horse 501 is already in the player's list, so the answer must mark it without adding it
    // twice: 501 and 502 make two runners.
    gm->player->AddRunner(RunnerData::GetCachedCreate(501));
    login->GetPlayerInitReturn(Json::parse(
        R"({"cid":"1","tadmin":"2","hrcount":"3","hrr0":"9001","hrh0":"501","hrr1":"9002","hrh1":"502","hrr2":"x","hrh2":"503"})"));
    EXPECT_EQ(gm->player->teamAdmin, 2);
    ASSERT_EQ(gm->player->runners.size(), 2u);
    // The link is kept at both ends: the horse knows its race and the race knows the player's
    // horse.
    for (auto [horse, race] : {std::pair{501, 9001}, std::pair{502, 9002}}) {
        RunnerPtr r = RunnerData::GetCachedCreate(horse);
        EXPECT_TRUE(r->mine);
        EXPECT_EQ(r->enteredIn, race);
        EXPECT_EQ(RaceData::GetCachedCreate(race)->hasHorse, horse);
    }
    EXPECT_FALSE(RunnerData::GetCachedCreate(503)->mine); // malformed race id skipped
}

TEST_F(LoginTest, MainSceneWaitsForNoticesToBeRead)
{
    login->GetPlayerInit();
    http().replyNext(R"({"cid":"1","message":"Welcome back!","msgtype":""})");
    // The details have arrived, but the scene change is held back until the notice is closed.
    EXPECT_EQ(gm->scene(), "Auth");
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    GameMessage::instance()->Button1Click();
    EXPECT_EQ(gm->scene(), "Main");
}

TEST_F(LoginTest, PanelsSwitchAndAccountRequestsReturnToSignIn)
{
    login->ClickSignUp();
    EXPECT_EQ(login->panel(), Login::CreateAccountPanel);
    login->createUsername = "new@rider.test";
    login->SendSignUp();
    EXPECT_EQ(http().last().body, "email=new%40rider.test");
    http().replyNext(R"({"message":"Check your mail"})");
    // A message without success is shown, yet the form stays open so the player can try again.
    EXPECT_EQ(login->panel(), Login::CreateAccountPanel); // no success: stays
    GameMessage::instance()->Button1Click();
    login->SendSignUp();
    http().replyNext(R"({"success":"1"})");
    EXPECT_EQ(login->panel(), Login::LoginPanel);

    login->ClickForgottenPasword();
    EXPECT_EQ(login->panel(), Login::ForgottenPasswordPanel);
    login->forgottenUsername = "me@rider.test";
    login->ForgottenPasswordLink();
    EXPECT_TRUE(http().last().url.toString().contains("sendForgottenPassword.php"));
    http().replyNext(R"({"success":"1"})");
    EXPECT_EQ(login->panel(), Login::LoginPanel);

    // The switch on the sign-in screen writes through to the saved game settings.
    login->setSoundOn(false);
    EXPECT_FALSE(gm->gameSettings->gameSound);
}
