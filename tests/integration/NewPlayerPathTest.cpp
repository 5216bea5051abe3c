#include "support/LiveServer.h"
#include "support/MainScenePanels.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>

#include "GameServer.h"
#include "app/AppMain.h"
#include "app/Wiring.h"
#include "breeding/HorseDesigner.h"
#include "core/Login.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "race/BettingPanel.h"
#include "race/MyRacesPanel.h"
#include "race/RaceNotice.h"
#include "race/RaceList.h"
#include "race/RaceResults.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "stable/HorsePicker.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/Navigator.h"
#include "ui/common/Tutorial.h"
#include "ui/widgets/RandomColorSelector.h"
#include "world/AirportNew.h"
#include "world/CityHall.h"
#include "world/CountryListItem.h"
#include "world/MapPanel.h"

using namespace qm;

// A brand-new player from the sign-in screen to a race entered from the race list, against the
// real server, with the game's own main scene on screen. Pictures of each step go to
// QM_SHOT_DIR when it is set.
class NewPlayerPathTest : public LiveServerTest
{
protected:
    void configure(qms::EmbeddedServer::Options &o) override
    {
        o.seed = 31;
        o.fixedClock = true;
        o.timeScale = 4;
    }
    void SetUp() override
    {
        Clock::setFixed(1'800'000'000'000LL);
        Tweens::instance().clear();
        Tutorial::ResetForTests();
        Login::ResetForTests();
        RunnerData::ResetCacheForTests();
        RaceData::ResetCacheForTests();
        resetPanels();
        LiveServerTest::SetUp();
        Navigator::instance()->resetForTests();
        WireGame();
        Login::instance()->Start();
    }
    void TearDown() override
    {
        view.reset();
        resetPanels();
        Tweens::instance().clear();
        Tutorial::ResetForTests();
        Clock::useSystem();
        LiveServerTest::TearDown();
    }
    static void resetPanels() { test::ResetMainScenePanels(); }
    // The game's main scene, as the app shows it once signed in.
    void showMainScene()
    {
        view = std::make_unique<QQuickView>();
        PrepareEngine(*view->engine());
        view->resize(1280, 720);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QUrl(QStringLiteral("qrc:/Quellmare/qml/app/MainScene.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->show();
    }
    void shot(const QString &name)
    {
        const QString dirName = qEnvironmentVariable("QM_SHOT_DIR");
        if (dirName.isEmpty() || !view)
            return;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QDir().mkpath(dirName);
        view->grabWindow().save(QDir(dirName).filePath("newplayer-" + name + ".png"));
    }
    void pass(qint64 ms)
    {
        Clock::advanceMs(ms);
        server.advance(ms);
        Tweens::instance().advance(double(ms) / 1000.0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    // The message on screen, once it shows with this header.
    bool showsMessage(const QString &header, int ms = 5000)
    {
        return waitFor([&] { return GameMessage::instance()->isVisible() && GameMessage::currentMsg.header == header; },
                       ms);
    }
    QString shownHeader() const
    {
        return GameMessage::instance()->isVisible() ? GameMessage::currentMsg.header : QString();
    }
    QString mailedPassword()
    {
        QDir d(dir.filePath(QStringLiteral("outbox")));
        const QStringList files = d.entryList(QDir::Files, QDir::Name);
        if (files.isEmpty())
            return {};
        QFile f(d.filePath(files.last()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const auto m = QRegularExpression(QStringLiteral("Password: (\\S+)")).match(QString::fromUtf8(f.readAll()));
        return m.hasMatch() ? m.captured(1) : QString();
    }

    std::unique_ptr<QQuickView> view;
};

TEST_F(NewPlayerPathTest, FromSignUpToARaceFromTheRaceList)
{
    Login *login = Login::instance();
    GameMessage *dialog = GameMessage::instance();
    const QString email = QStringLiteral("first.timer+quellmare@example.org");

    // Sign up on the sign-in screen; the password arrives by (outbox) mail.
    login->ClickSignUp();
    login->createUsername = email;
    login->SendSignUp();
    ASSERT_TRUE(waitFor([&] { return login->panel() == Login::LoginPanel; })) << shownHeader().toStdString();
    ASSERT_TRUE(dialog->isVisible());
    dialog->Button1Click();
    const QString password = mailedPassword();
    ASSERT_FALSE(password.isEmpty());

    // Sign in: the account is new, so the tutorial starts and the stables open first.
    login->username = email;
    login->password = password;
    login->LoginWithPassword();
    ASSERT_TRUE(waitFor([&] {
        if (dialog->isVisible())
            dialog->Button1Click();
        return gm->scene() == QLatin1String("Main");
    }));
    EXPECT_TRUE(Tutorial::tutorialActive);
    showMainScene();
    ASSERT_TRUE(showsMessage(QStringLiteral("Welcome to Quellmare"))) << shownHeader().toStdString();
    ASSERT_EQ(gm->player->runners.size(), 1u);
    const RunnerPtr horse = gm->player->runners[0];
    EXPECT_EQ(horse->colored, 0);
    shot("1-welcome");

    // "See My Horse" opens it; its name button opens the designer.
    dialog->Button1Click();
    RunnerDetail *detail = RunnerDetail::instance();
    ASSERT_TRUE(waitFor([&] { return detail->isVisible(); }));
    detail->ClickName();
    HorseDesigner *designer = HorseDesigner::instance();
    ASSERT_TRUE(designer->isVisible());
    ASSERT_TRUE(showsMessage(QStringLiteral("Naming your horse")));
    EXPECT_FALSE(designer->renamingShown());
    shot("2-naming");
    dialog->Button1Click();

    // A random name from the server, and colours of our own.
    designer->ClickRandomName();
    ASSERT_TRUE(waitFor([&] { return !designer->horseName().isEmpty(); }));
    designer->bodyColor()->setColor(QColor(0xc8, 0x7a, 0x3c));
    designer->hairColor()->setColor(QColor(0x3a, 0x22, 0x14));
    designer->saddleColor()->ClickColor();
    RandomColorSelector::instance()->setHexCode(QStringLiteral("2a7fd4"));
    shot("3-designer-picker");
    RandomColorSelector::instance()->ClickOK();
    EXPECT_EQ(designer->col3(), QColor(0x2a, 0x7f, 0xd4));
    shot("3-designer");
    const QString name = designer->horseName();
    designer->ClickOK();
    ASSERT_TRUE(waitFor([&] { return !designer->isVisible(); })) << shownHeader().toStdString();

    // Named: the stables reload and offer the first race at once.
    ASSERT_TRUE(showsMessage(QStringLiteral("Your first race"))) << shownHeader().toStdString();
    EXPECT_EQ(horse->name, name);
    EXPECT_EQ(horse->colored, 1);
    EXPECT_EQ(horse->col3, QColor(0x2a, 0x7f, 0xd4));
    shot("4-first-race");
    dialog->Button1Click(); // "Let's Race"
    Races *races = Races::instance();
    ASSERT_TRUE(waitFor([&] { return races->isVisible() && races->race; })) << shownHeader().toStdString();
    EXPECT_EQ(races->race->raceType, QStringLiteral("instant"));
    bool ours = false;
    for (const RunnerPtr &r : races->race->horses)
        ours = ours || (r && r->id == horse->id);
    EXPECT_TRUE(ours) << "the player's horse runs";
    shot("5-instant-race");
    // Let it run to the end.
    for (int i = 0; i < 200 && races->race && races->race->raceType == QLatin1String("instant") &&
                    !RaceResults::instance()->isVisible();
         ++i)
        pass(500);
    EXPECT_TRUE(RaceResults::instance()->isVisible()) << "the instant race finished";
    shot("6-instant-results");

    // Travel: the airport lists the open countries; fly to one that is not the starter country.
    const int home = gm->player->countryID;
    QSignalSpy chat(gm, &GameManager::chatCleared);
    AirportNew *airport = AirportNew::instance();
    RaceResults::instance()->Close();
    // Back in the stables, the horse has raced once: the race list comes next.
    if (showsMessage(QStringLiteral("Entering races"), 2000))
        shot("6-entering-races");
    while (dialog->isVisible())
        dialog->Button1Click();
    MapPanel::instance()->Init();
    shot("7-map");
    MapPanel::instance()->OpenPlace(QStringLiteral("Airport"));
    ASSERT_TRUE(waitFor([&] { return airport->isVisible(); }));
    airport->ClickTypeToggle(QStringLiteral("Starter"));
    shot("7-airport-starter");
    airport->ClickTypeToggle(QStringLiteral("Beginner"));
    ASSERT_FALSE(airport->rowObjects().isEmpty());
    shot("7-airport-beginner");
    CountryPtr target;
    for (QObject *o : airport->rowObjects())
        if (auto c = static_cast<CountryListItem *>(o)->countryData(); c->countryID != home)
            target = c;
    ASSERT_TRUE(target);
    airport->ClickChangeCountry(target);
    ASSERT_TRUE(waitFor([&] { return !airport->isVisible(); })) << shownHeader().toStdString();
    EXPECT_EQ(gm->player->countryID, target->countryID);
    EXPECT_EQ(chat.count(), 1);
    EXPECT_TRUE(waitFor([&] { return races->isVisible(); })) << "the race view restarts in the new country";
    EXPECT_FALSE(RaceResults::instance()->isVisible()) << "the old country's results went";

    // Enter a race from the race list: the first one taking entries whose rules the horse meets.
    RaceList *list = RaceList::instance();
    HorseList *picker = HorseList::instance();
    bool done = false;
    for (int t = 0; t < 40 && !done; ++t) {
        if (dialog->isVisible())
            dialog->Button1Click();
        list->raceList.clear(); // so the wait below is for this answer
        list->Init(0);
        waitFor([&] { return !list->raceList.empty(); });
        if (t == 0 && showsMessage(QStringLiteral("The Race List"), 1000))
            shot("8-race-list");
        const std::vector<RacePtr> open = list->raceList;
        for (size_t i = 0; i < open.size() && !done; ++i) {
            if (open[i]->status != 1 || open[i]->hasHorse > 0)
                continue;
            while (dialog->isVisible())
                dialog->Button1Click();
            list->ClickItem(int(i));
            ASSERT_EQ(list->actionText(), QStringLiteral("Enter Race"));
            list->ClickAction();
            ASSERT_TRUE(waitFor([&] { return picker->isVisible() && picker->count() > 0; }))
                << shownHeader().toStdString() << " picker " << picker->isVisible() << " rows " << picker->count();
            picker->ClickItem(0);
            waitFor([&] {
                // The entry warning is confirmed; the race list step, repeated as the race view
                // moves on, is read and closed.
                if (dialog->isVisible() && (GameMessage::currentMsg.header == QLatin1String("Warning!") ||
                                            GameMessage::currentMsg.header == QLatin1String("The Race List")))
                    dialog->Button1Click();
                return open[i]->hasHorse == horse->id ||
                    (dialog->isVisible() && dialog->body().contains(QLatin1String("does not meet the restrictions")));
            });
            done = open[i]->hasHorse == horse->id;
            if (!done) { // a race for other horses: the refusal says why
                ASSERT_TRUE(dialog->body().contains(QLatin1String("does not meet the restrictions"))) << dialog->body().toStdString();
                dialog->Button1Click();
                picker->Close();
            }
        }
        if (!done)
            pass(5000);
    }
    ASSERT_TRUE(done) << "no race took the horse";
    EXPECT_GT(horse->enteredIn, 0);
    shot("8-entered");

    // My races lists the entry with its countdown.
    while (dialog->isVisible())
        dialog->Button1Click();
    MyRacesPanel *myRaces = MyRacesPanel::instance();
    Navigator::instance()->open(QStringLiteral("MyRaces"));
    ASSERT_TRUE(waitFor([&] { return myRaces->isVisible() && !myRaces->loading(); }));
    ASSERT_EQ(myRaces->upcomingRows().size(), 1);
    const auto *entryRow = qobject_cast<MyRaceRow *>(myRaces->upcomingRows().at(0));
    ASSERT_EQ(entryRow->entry().horses.size(), 1u);
    EXPECT_EQ(entryRow->entry().horses[0].id, horse->id);
    EXPECT_TRUE(entryRow->here());
    EXPECT_TRUE(entryRow->when().startsWith(QStringLiteral("Starts in"))) << entryRow->when().toStdString();
    shot("8-my-races");
    myRaces->Close();

    // Entered: the stables say where to watch it, then the map points at the races.
    while (dialog->isVisible())
        dialog->Button1Click();
    list->Close();
    Navigator::instance()->open(QStringLiteral("Stables"));
    EXPECT_TRUE(showsMessage(QStringLiteral("Watching races"))) << shownHeader().toStdString();
    shot("9-watching-races");
    dialog->Button1Click();
    MapPanel::instance()->Init();
    EXPECT_TRUE(showsMessage(QStringLiteral("The map"))) << shownHeader().toStdString();
    shot("10-the-map");
    dialog->Button1Click();
    MapPanel::instance()->OpenPlace(QStringLiteral("Races"));
    ASSERT_TRUE(waitFor([&] { return races->isVisible() && races->race; }));
    while (dialog->isVisible())
        dialog->Button1Click();
    Navigator::instance()->open(QStringLiteral("BettingPanel"), NavArgs::Id(races->race->raceID));
    EXPECT_TRUE(showsMessage(QStringLiteral("Betting"))) << shownHeader().toStdString();
    shot("11-betting");
    dialog->Button1Click();
    BettingPanel::instance()->Close();

    // The entered race runs; back in the stables after two races the tutorial says goodbye.
    const RacePtr mine = RaceData::GetCached(horse->enteredIn);
    ASSERT_TRUE(mine);
    bool noticed = false;
    for (int t = 0; t < 80 && mine->status != 4; ++t) {
        pass(5000);
        while (dialog->isVisible())
            dialog->Button1Click();
        list->raceList.clear();
        list->Init(0);
        waitFor([&] { return !list->raceList.empty(); });
        // Its start comes while the race list covers the race view: the notice says so.
        RaceNotice::instance()->CheckDue();
        if (!noticed && RaceNotice::instance()->isVisible()) {
            noticed = true;
            EXPECT_TRUE(RaceNotice::instance()->text().startsWith(QStringLiteral("Your horse ")))
                << RaceNotice::instance()->text().toStdString();
            EXPECT_EQ(RaceNotice::instance()->actionText(), QStringLiteral("Watch"));
            shot("11-notice");
            // Watch: the race list goes and the race view is up for the live cycle (in this fast
            // world the race before it may still be starting; the player's comes next).
            RaceNotice::instance()->Act();
            EXPECT_FALSE(list->isVisible());
            EXPECT_FALSE(RaceNotice::instance()->isVisible());
            EXPECT_TRUE(waitFor([&] { return races->isVisible() && races->race; }));
            shot("11-watching");
        }
    }
    ASSERT_EQ(mine->status, 4) << "the entered race never finished";
    EXPECT_TRUE(noticed) << "no notice before the player's race";
    // Run, it shows among the results with its place.
    Navigator::instance()->open(QStringLiteral("MyRaces"));
    ASSERT_TRUE(waitFor([&] { return myRaces->isVisible() && !myRaces->loading(); }));
    ASSERT_EQ(myRaces->finishedRows().size(), 1);
    const auto *runRow = qobject_cast<MyRaceRow *>(myRaces->finishedRows().at(0));
    EXPECT_GT(runRow->entry().horses.at(0).place, 0);
    shot("11-my-results");
    myRaces->Close();
    list->Close();
    Navigator::instance()->close(QStringLiteral("RaceResults"));
    while (dialog->isVisible())
        dialog->Button1Click();
    Navigator::instance()->open(QStringLiteral("Stables"));
    ASSERT_TRUE(waitFor([&] { return horse->races >= 2; })) << horse->races;
    EXPECT_TRUE(showsMessage(QStringLiteral("Where to now?"))) << shownHeader().toStdString();
    shot("12-where-to-now");
}
