/*
 * Walks through the team panels, the haystack, the rankings, the award card and the achievements
 * in one long test on one window. Each panel singleton is opened, given its canned answer where it
 * needs one, pictured through grab and closed or reset before the next comes up. Tweens and ticker
 * are moved by hand, so how far an animation has run depends on the seconds passed to grab and not
 * on the real clock. The final check is that no QML warning came up on the whole way.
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
#include "items/Haystack.h"
#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/TeamData.h"
#include "platform/FrameTicker.h"
#include "platform/Tweens.h"
#include "social/Achievements.h"
#include "social/HallOfFlamePanel.h"
#include "social/PlayerProfile.h"
#include "social/TeamPanels.h"
#include "ui/common/GameMessage.h"
#include "util/Utils.h"

using namespace qm;

// The team panel, the team designer, the haystack's reveal, two rankings, the award card and
// the profile's achievements on screen, fed with canned answers; each saved as a picture in the
// temporary folder for looking at.
class TeamsViewsTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        gm->Start();
        gm->player->id = 10;
        gm->player->name = "Meadow Rider";
        Tweens::instance().clear();
        PlayerData::ResetCacheForTests();
        TeamData::ResetCacheForTests();
        ItemData::ResetCacheForTests();
        // The panels are reset before the QML is built, so its bindings first see them empty and
        // closed.
        reset();
        view = std::make_unique<QQuickView>();
        PrepareEngine(*view->engine());
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        auto *component = new QQmlComponent(view->engine(), view.get());
        // Later siblings are painted over earlier ones, so the haystack and the award card come
        // after the panels they may cover.
        component->setData("import QtQuick\nimport Quellmare\nItem { PlayerProfileView {} TeamDetailView {} TeamAdminView {} "
                           "HallOfFlameView {} HaystackView {} AchievementView {} Item {} Item {} Item {} }",
                           QUrl("qrc:/TeamsViewsHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(1280, 720);
        view->rootObject()->setSize(QSizeF(1280, 720));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The view goes before the reset, so no item reacts to panels being cleared.
        view.reset();
        reset();
        Tweens::instance().clear();
        CoreFixture::TearDown();
    }
    // Shared by SetUp and TearDown. The panels are singletons that outlive a test, so one that is
    // used here but not reset would carry its state into the next test.
    static void reset()
    {
        TeamDetailPanel::instance()->ResetForTests();
        TeamAdminPanel::instance()->ResetForTests();
        HallOfFlamePanel::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        Achievement::instance()->ResetForTests();
        Haystack::instance()->ResetForTests();
    }
    QImage grab(const QString &file, double seconds = 0.3)
    {
        // The default of 0.3 seconds gives about 15 steps, 3.0 seconds about 150. Small steps let
        // tweens that start others run in turn, where one big step could jump over them.
        for (double t = 0; t < seconds; t += 0.02)
            Tweens::instance().advance(0.02);
        FrameTicker::instance().advance(0.02);
        QCoreApplication::processEvents();
        // Canvases paint on the frame after they are made: render once before the picture.
        view->grabWindow();
        QCoreApplication::processEvents();
        QImage img = view->grabWindow();
        img.save(QDir::temp().filePath(file));
        return img;
    }
    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(TeamsViewsTest, TeamsHaystackRankingsAndAwards)
{
    const int now = Utils::GetTime();
    // Team 4 is also the team in the answer, and player 10 is its first member with the same rank,
    // so the panel shows the player's own team.
    gm->player->teamID = 4;
    gm->player->teamAdmin = 4;
    TeamDetailPanel::instance()->Load(4, TeamDetailPanel::VIEWING);
    // The lists carry their own lengths: plist 3 goes with p0 to p2 and tlcount 3 with tl0 to tl2,
    // so a new entry needs its count raised too. The messages run from the newest to the oldest:
    // two minutes, half an hour and two hours old.
    http().replyMatching("getTeam", QStringLiteral(
        R"({"teamid":"4","tname":"Silver Spurs","ttag":"SPUR","tdesc":"Fast horses, faster friends. Weekly cups or bust!","tcol1":"16777215",)"
        R"("tcol2":"3036734","tld":"10","tww":"14","twr":"2","tlr":"5","hay":"64","plist":"3",)"
        R"("p0uid":"10","p0uname":"Meadow Rider","p0tadmin":"4","p0utwins":"6","p0uteamid":"4",)"
        R"("p1uid":"21","p1uname":"Hazel Brook","p1tadmin":"0","p1utwins":"5","p1uteamid":"4",)"
        R"("p2uid":"22","p2uname":"Old Tom","p2tadmin":"0","p2utwins":"3","p2uteamid":"4",)"
        R"("tlcount":"3","tl0luid":"21","tl0lname":"Hazel Brook","tl0ltime":"%1","tl0lmsg":"Who is racing the mile tonight?",)"
        R"("tl1luid":"22","tl1lname":"Old Tom","tl1ltime":"%2","tl1lmsg":"Won the sprint at Tarrow Downs!",)"
        R"("tl2luid":"10","tl2lname":"Meadow Rider","tl2ltime":"%3","tl2lmsg":"Welcome to the team, everyone"})")
        .arg(now - 120).arg(now - 1800).arg(now - 7200).toUtf8());
    http().replyMatching("avatar", "", 404);
    ASSERT_FALSE(grab("quellmare-team.png").isNull());
    TeamDetailPanel::instance()->Close();

    // The designer is filled through its setters, as the input fields would do it. Nothing is
    // submitted, so there is no answer to feed.
    TeamAdminPanel::instance()->InitTeamDesigner();
    TeamAdminPanel::instance()->setTeamName("Night Riders");
    TeamAdminPanel::instance()->setTeamTag("nr");
    TeamAdminPanel::instance()->setTeamDesc("Racing under the moon.");
    TeamAdminPanel::instance()->textColor()->setColor(QColor("#ffe58a"));
    TeamAdminPanel::instance()->bannerColor()->setColor(QColor("#2c4a6e"));
    grab("quellmare-team-designer.png");
    TeamAdminPanel::instance()->Close();

    // The first argument is the prefix under which the item's fields stand in the JSON, such as
    // itm0id and itm0level. The result is checked before use, because Init is handed the pointer
    // as it is.
    ItemPtr shoe = ItemData::Create("itm0", Json::parse(R"({"itm0eid":"77","itm0id":"105","itm0type":"2","itm0level":"3","itm0cond":"100"})"), true);
    ASSERT_TRUE(shoe);
    Haystack::instance()->Init(shoe);
    // Taken before Tap, so it shows the waiting state; the picture after Tap gets 3 seconds of
    // tween time for the reveal to play out.
    grab("quellmare-haystack-waiting.png");
    Haystack::instance()->Tap();
    grab("quellmare-haystack-reveal.png", 3.0);
    Haystack::instance()->Close();

    HallOfFlamePanel *hof = HallOfFlamePanel::instance();
    hof->Init();
    hof->ClickTypeToggle("Score");
    // Ranking rows count from 1, not from 0 as the team's members do. The signed-in player, id 10,
    // is in second place, so the player's own row is in the picture too.
    http().replyMatching("get-hof-scores.php", R"({"hofsr1":"1","hofssc1":"412","hofsu1":"Hazel Brook","hofsuid1":"21",)"
                                               R"("hofsr2":"2","hofssc2":"377","hofsu2":"Meadow Rider","hofsuid2":"10",)"
                                               R"("hofsr3":"3","hofssc3":"205","hofsu3":"Old Tom","hofsuid3":"22",)"
                                               R"("hofsr4":"4","hofssc4":"98","hofsu4":"Pip","hofsuid4":"23"})");
    grab("quellmare-ranking-score.png");
    hof->ClickTypeToggle("TopCurrentTeam");
    // The second row is team 4, the player's own, next to a team that is not.
    http().replyMatching("get-ext-stats.php", R"({"team1":"1","teamww1":"31","teamnm1":"Golden Gallop","teamid1":"9",)"
                                              R"("team2":"2","teamww2":"14","teamnm2":"Silver Spurs","teamid2":"4"})");
    grab("quellmare-ranking-teams.png");
    hof->ResetForTests();

    // The message is sent the ordinary way, and the check after it makes sure that it comes up as
    // the award card.
    GameMessage::AddMessage("You have earned the Amateur Racer Achievement", {}, "32");
    ASSERT_TRUE(Achievement::instance()->isVisible());
    grab("quellmare-award.png", 0.5);
    Achievement::instance()->Close();

    PlayerProfile::instance()->Init(0);
    http().replyMatching("get-user.php", R"({"uid":"10","uname":"Meadow Rider","ucash":"152300","uteamid":"4","utteamid":"4","utname":"Silver Spurs","utttag":"SPUR"})");
    http().replyMatching("avatar", "", 404);
    // The tab is selected after the profile has its answer; selecting it sends the request for the
    // achievements that is answered next.
    PlayerProfile::instance()->ClickSideTab(PlayerProfile::Achievements);
    // A single arg call replaces every %1, so the three awards share one date, a day ago.
    http().replyMatching("get-ach.php", QStringLiteral(R"({"achwins":"57","achtrainings":"12","achbreedings":"3","achbrushings":"64",)"
                                                       R"("ach0title":"Racer","ach0icon":"15","ach0date":"%1","ach0text":"50 wins",)"
                                                       R"("ach1title":"Groomer","ach1icon":"2","ach1date":"%1","ach1text":"50 brushings",)"
                                                       R"("ach2title":"Cup","ach2icon":"9","ach2date":"%1","ach2text":"Winter Cup winner"})")
                                            .arg(now - 86400).toUtf8());
    grab("quellmare-profile-achievements.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
