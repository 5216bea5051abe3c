/*
 * Loads the sign-in scene in a window and works it mostly with real mouse and key events. Keys go
 * to the focused field, Enter leads to a request held by the fake HTTP client, and the test then
 * answers it and looks at the message that follows. Login, the message dialog and the game manager
 * are shared by the process, so the fixture resets the first two before the scene loads and again
 * after it is gone.
 */
#include "support/CoreFixture.h"

#include "app/AppMain.h"
#include "core/GameSettings.h"
#include "core/Loading.h"
#include "core/Login.h"
#include "ui/common/GameMessage.h"
#include "support/QmlHost.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace qm;

// The sign-in scene as the player sees it, driven through its view; screenshots go to the
// temporary folder.
class AuthSceneTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        Login::ResetForTests();
        gm->Start();
        view = std::make_unique<QQuickView>();
        PrepareEngine(*view->engine());
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        // The root follows the window's size, so scene coordinates are window coordinates, which
        // tap() relies on.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 720);
        view->setSource(QUrl("qrc:/Quellmare/qml/app/AuthScene.qml"));
        // A qrc source loads at once, not in the background, so the status is final here.
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The view must go before the resets, and before the warnings list: that member is
        // declared after the view, so it would be destroyed first and a late warning would be
        // written to a dead list.
        view.reset();
        GameMessage::ResetForTests();
        Login::ResetForTests();
        CoreFixture::TearDown();
    }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        return test::FindItem(item, name);
    }
    QQuickItem *find(const QString &name) { return findIn(view->rootObject(), name); }
    void tap(const QString &name)
    {
        QQuickItem *item = find(name);
        ASSERT_TRUE(item) << name.toStdString();
        // Clicks the item's centre in the scene: 200 by 40 at (100, 300) is hit at (200, 320). The
        // click goes through the window, so an item covered by another does not get it.
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, c.toPoint());
    }
    void type(const QString &text)
    {
        // The keys go to whatever has the focus, so tap a field first. Keep to plain ASCII: a
        // character outside Latin-1 turns into 0.
        for (QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    QImage grab(const QString &file)
    {
        QImage img = view->grabWindow();
        img.save(QDir::temp().filePath(file));
        return img;
    }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(AuthSceneTest, TypedSignInIsSentAndAWrongPasswordShowsTheNotice)
{
    grab("quellmare-signin.png");
    QQuickItem *user = find("username");
    ASSERT_TRUE(user);
    tap("username");
    type("rider");
    QTest::keyClick(view.get(), Qt::Key_Return); // on to the password
    type("secret");
    QTest::keyClick(view.get(), Qt::Key_Return); // signs in
    ASSERT_EQ(http().sent().size(), 1u);
    EXPECT_EQ(http().sent()[0].body, "un=rider&pw=secret");
    // The request is still unanswered at this point, which is why the loading sign has to be up.
    EXPECT_TRUE(Loading::instance()->showing());
    http().replyNext(R"({"fail":"1"})");
    EXPECT_TRUE(GameMessage::instance()->isVisible());
    grab("quellmare-signin-wrong-password.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(AuthSceneTest, PanelsSwitchFromTheLinks)
{
    Login *login = Login::instance();
    login->ClickSignUp();
    QCoreApplication::processEvents();
    grab("quellmare-signup.png");
    login->ClickForgottenPasword();
    QCoreApplication::processEvents();
    grab("quellmare-forgotten.png");
    // Back from the forgotten-password panel leads straight to sign-in, not to the sign-up panel
    // opened before it.
    login->Back();
    EXPECT_EQ(login->panel(), Login::LoginPanel);
    tap("soundToggle");
    // One tap has to change both the state the scene shows and the game's own setting.
    EXPECT_FALSE(login->soundOn());
    EXPECT_FALSE(gm->gameSettings->gameSound);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// With a message on screen the keys go to it: Enter presses its button instead of signing in
// again behind it, Escape closes it instead of quitting the game.
TEST_F(AuthSceneTest, EnterAndEscapeActOnTheMessageFirst)
{
    tap("username");
    type("rider");
    QTest::keyClick(view.get(), Qt::Key_Return);
    type("secret");
    QTest::keyClick(view.get(), Qt::Key_Return);
    // The later counts build on this one: still 1 means Enter went to the message, 2 means it
    // reached the form.
    ASSERT_EQ(http().sent().size(), 1u);
    http().replyNext(R"({"fail":"1"})");
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    QCoreApplication::processEvents();

    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(http().sent().size(), 1u) << "Enter signed in again behind the message";
    EXPECT_FALSE(GameMessage::instance()->isVisible());

    GameMessage::AddMessage(QStringLiteral("The server is busy."));
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    QCoreApplication::processEvents();
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(GameMessage::instance()->isVisible());
    // Focus is back in the form: Enter signs in again.
    QTest::keyClick(view.get(), Qt::Key_Return);
    // Nothing was typed or tapped since the first sign-in, so this also shows that the fields and
    // their focus outlived both messages.
    EXPECT_EQ(http().sent().size(), 2u);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
