/*
 * Puts the social panels' QML into a real window and drives the panel singletons directly,
 * answering their requests with canned JSON. SetUp clears the singletons and caches, then builds
 * the view; a test opens a panel, feeds it an answer and calls grab, which moves tweens and ticker
 * forward by hand. The pictures are compared with nothing, so what a test checks is mainly that no
 * QML warning reached the shared warnings list.
 */
#include "support/CoreFixture.h"

#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app/AppMain.h"
#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "platform/FrameTicker.h"
#include "platform/Tweens.h"
#include "social/ChatPanel.h"
#include "social/FriendList.h"
#include "social/PlayerProfile.h"
#include "stable/BrushingPanel.h"
#include "ui/common/GameMessage.h"
#include "util/Utils.h"

using namespace qm;

// The chat (wide and tall), the friend list, two profiles and the brushing game on screen, fed
// with canned answers; each saved as a picture in the temporary folder for looking at.
class SocialViewsTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        gm->Start();
        // The same id and name come back in a chat line and in the own profile's answer, so the
        // canned data agrees with the signed-in player.
        gm->player->id = 10;
        gm->player->name = "Meadow Rider";
        gm->player->countryID = 5;
        Tweens::instance().clear();
        PlayerData::ResetCacheForTests();
        RunnerData::ResetCacheForTests();
        ChatPanel::instance()->ResetForTests();
        FriendList::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        BrushingPanel::instance()->ResetForTests();
        view = std::make_unique<QQuickView>();
        PrepareEngine(*view->engine());
        view->engine()->setOutputWarningsToStandardError(false);
        // Connected before the component is compiled, so warnings raised while the items are
        // created are caught as well.
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        // Parented to the view, so the component is deleted with it.
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nItem { FriendListView {} PlayerProfileView {} BrushingPanelView {} "
                           "ChatPanelView {} ChatView { objectName: \"tallChat\"; visible: ChatPanel.tall; "
                           "x: 0; y: parent.height * 0.45; width: parent.width; height: parent.height * 0.55 } Item {} Item {} Item {} }",
                           QUrl("qrc:/SocialViewsHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        resize(1280, 720);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The view goes first, so no live binding reacts while the singletons behind it are cleared.
    void TearDown() override
    {
        view.reset();
        ChatPanel::instance()->ResetForTests();
        FriendList::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        BrushingPanel::instance()->ResetForTests();
        Tweens::instance().clear();
        CoreFixture::TearDown();
    }
    // The root is sized by hand because QQuickView by default fits the view to the root item, not
    // the root to the view.
    void resize(int w, int h)
    {
        view->resize(w, h);
        view->rootObject()->setSize(QSizeF(w, h));
    }
    QImage grab(const QString &file)
    {
        // 75 steps of 0.02 make 1.5 seconds of tween time, which lets opening animations move on
        // without waiting for the real clock.
        for (int i = 0; i < 75; ++i)
            Tweens::instance().advance(0.02);
        FrameTicker::instance().advance(0.02);
        QCoreApplication::processEvents();
        QImage img = view->grabWindow();
        img.save(QDir::temp().filePath(file));
        return img;
    }
    void feedChat()
    {
        const int now = Utils::GetTime();
        QByteArray body = "{\"success\":\"1\",\"chat\":[";
        const char *lines[][3] = {{"21", "Hazel Brook", "Anyone racing the mile at Tarrow Downs?"},
                                  {"22", "Old Tom", "My mare just won by a nose!"},
                                  {"0", "", "<a href=\\\"event:ViewUser 22\\\">Old Tom</a> won a cup in Race 12."},
                                  {"10", "Meadow Rider", "Congratulations Tom :)"},
                                  {"23", "Pip", "Who wants to swap a stud?"}};
        for (int i = 0; i < 5; ++i)
            body += QByteArray(i ? "," : "") + "{\"id\":\"" + lines[i][0] + "\",\"name\":\"" + lines[i][1] + "\",\"time\":\""
                + QByteArray::number(now - 600 + i * 60) + "\",\"body\":\"" + lines[i][2] + "\"}";
        // The users value is itself JSON packed into a string, hence the escaped quotes. Ids 21 to
        // 23 match speakers in the chat lines.
        body += R"(],"users":"[[\"21\",\"Hazel Brook\",\"\",\"1250000\",\"340000\",\"0\",\"1\",\"1\"],)"
                R"([\"22\",\"Old Tom\",\"\",\"88000\",\"12000\",\"0\",\"0\",\"0\"],[\"23\",\"Pip\",\"\",\"5000\",\"0\",\"1\",\"0\",\"0\"]]"})";
        http().replyMatching("getChatExt.php", body);
        http().replyMatching("avatar", "", 404);
    }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(SocialViewsTest, ChatWideAndTall)
{
    ChatPanel::instance()->Init();
    feedChat();
    ASSERT_FALSE(grab("quellmare-chat-wide.png").isNull());
    ChatPanel::instance()->Close();
    ChatPanel::instance()->ResetForTests();

    // In the tall window the host's own ChatView takes the lower part: at a height of 1280 it
    // starts at 576 and is 704 high. Its visibility is bound to ChatPanel.tall, so setTall is what
    // brings it up.
    resize(720, 1280);
    ChatPanel::instance()->setTall(true);
    ChatPanel::instance()->Init();
    feedChat();
    grab("quellmare-chat-tall.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(SocialViewsTest, FriendsProfilesAndBrushing)
{
    FriendList::instance()->Init(0);
    // The friends' keys count from 1, while the chat users are plain rows without keys.
    http().replyMatching("get-hof-friends.php", R"({"fid1":"21","friend1":"Hazel Brook","factive1":"12","fid2":"22","friend2":"Old Tom",)"
                                                R"("factive2":"2900","fid3":"23","friend3":"Pip","factive3":"9000"})");
    grab("quellmare-friends.png");
    FriendList::instance()->Close();

    // Init(0) asks for the player's own profile, so the answer carries uid 10; Init(21) further
    // down asks for someone else's.
    PlayerProfile::instance()->Init(0);
    const int now = Utils::GetTime();
    // The chained arg calls fill the lowest marker first: %1 becomes two hours ago, %2 five
    // minutes ago.
    http().replyMatching("get-user.php", QStringLiteral(R"({"uid":"10","uname":"Meadow Rider","ucash":"152300","ucash2":"12","uraces":"48",)"
                                                        R"("uwins":"9","uplaces":"7","ushows":"11","ucups":"1","uprizemoney":"84200","wagered":"3100",)"
                                                        R"("uactive":"3","vipend":"0","uhardc":"0","big_pic":"avatar/10-big.png",)"
                                                        R"("a0message":"Bought a mare at the market %1","a1message":"<a href=\"event:ViewHorse 5\">Star Dancer</a> won Race 14 %2"})")
                                             .arg(now - 7200).arg(now - 300).toUtf8());
    http().replyMatching("avatar", "", 404);
    grab("quellmare-profile-own.png");

    // Set before Init, so the other player's profile opens with this rank already in place. The
    // own profile is still open, and Init switches it over without a Close.
    gm->player->teamAdmin = 4;
    PlayerProfile::instance()->Init(21);
    http().replyMatching("get-user.php", R"({"uid":"21","uname":"Hazel Brook","ucash":"1250000","uraces":"310","uwins":"61","uplaces":"44",)"
                                         R"("ushows":"40","ucups":"6","uprizemoney":"3400000","wagered":"90000","uactive":"12","vipend":"12",)"
                                         R"("ulicense":"86000","uhardc":"1","ufriend":"1","big_pic":"avatar/21-big.png"})");
    http().replyMatching("avatar", "", 404);
    grab("quellmare-profile-other.png");
    PlayerProfile::instance()->Close();

    auto horse = RunnerData::GetCachedCreate(501);
    horse->name = "Bramble Star";
    horse->breeding = 6;
    BrushingPanel::instance()->Init(horse, 1);
    // Written directly after Init, so the panel is well into the game without strokes having to be
    // played.
    BrushingPanel::instance()->happy = 420;
    BrushingPanel::instance()->EndStroke({100, 100}, 10, 1);
    grab("quellmare-brushing.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
