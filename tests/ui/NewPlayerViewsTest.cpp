/*
 * Puts the views a new player meets into one window and walks through them with scripted replies.
 * SetUp fixes the clock, resets the singletons, signs a player in and then builds the view. Each
 * test opens its panels, answers their requests with the JSON made by countries() and card(), and
 * checks which parts are visible. Warnings from the QML engine collect in one list that TearDown
 * checks for every test before it destroys the view and resets the panels.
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
#include "breeding/HorseDesigner.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Tutorial.h"
#include "ui/widgets/RandomColorSelector.h"
#include "world/Airport.h"
#include "world/AirportNew.h"
#include "world/CityHall.h"

using namespace qm;

namespace {

// Five countries under the prefixes c0 to c4, where the leading number has to match how many
// follow. In a raw string \n stays a backslash and an n, which the JSON parser then turns into the
// line breaks between player names. Korrin has an empty player list, so that case is drawn too.
QByteArray countries()
{
    return R"({"countries":"5",
        "c0cid":"1","c0cname":"Ambervale","c0creq":"4","c0players":"MarigoldStables\nFetlockFiona\ndemo\n",
        "c1cid":"2","c1cname":"Tessaly Downs","c1creq":"4","c1players":"OatsAndOrbits\n",
        "c2cid":"3","c2cname":"Korrin","c2creq":"1","c2players":"",
        "c3cid":"4","c3cname":"Caskwater","c3creq":"0","c3players":"Rosalind\nCopperMane\n",
        "c4cid":"5","c4cname":"Lowmarsh","c4creq":"9","c4players":"Thistle\n"})";
}

QByteArray card()
{
    QString s = QStringLiteral(R"({"raceid":"901","sraceid":"901","trackname":"Harrowgate Downs","racelength":"1200",
        "horses":"4","trackcondition":"1","status":"2","spec1":"1","spec2":"0","prize1":"3000","prize2":"1250",
        "prize3":"750","timetorace":"95","trackstyle":"0")");
    const char *names[] = {"Frost Promise", "Oak Union", "Gale Vow", "Dusk Yarn"};
    // The opening text leaves its brace open so that each runner can be appended with a leading
    // comma; the brace is closed at the return. One arg(i) fills all the %1 places of a runner at
    // once.
    for (int i = 0; i < 4; ++i)
        s += QStringLiteral(R"(,"h%1id":"%2","h%1name":"%3","h%1col1":"13138492","h%1col2":"3809812","h%1col3":"2785236",)"
                            R"("h%1col4":"16777215","h%1col5":"16766527","h%1win":"3.5","h%1place":"1.8","h%1show":"1.2",)"
                            R"("h%1sad":"%4","h%1time":"%5")")
                 .arg(i)
                 .arg(i == 0 ? 471 : 800 + i)
                 .arg(QString::fromLatin1(names[i]))
                 .arg(i)
                 .arg(14.0 + i * 0.4);
    return (s + QLatin1Char('}')).toUtf8();
}

} // namespace

// The new player's places over the game's own views, with the pictures in QM_SHOT_DIR: the city
// hall and its passport, the designer renaming from the city hall, the compact airport, the tabbed
// airport on a narrow screen, and the tutorial's races step over the race view.
class NewPlayerViewsTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // With a fixed clock, what depends on the time does not change from run to run.
        Clock::setFixed(1'800'000'000'000LL);
        Tweens::instance().clear();
        GameMessage::ResetForTests();
        Tutorial::ResetForTests();
        RaceData::ResetCacheForTests();
        RunnerData::ResetCacheForTests();
        Races::instance()->ResetForTests();
        // The player's fields below are set only after Start, so that nothing Start does can
        // replace them.
        gm->Start();
        PlayerData::SetSignedIn(gm->player);
        gm->player->name = QStringLiteral("Rosalind");
        gm->player->tokens = 3;
        gm->player->countryID = 1;
        gm->player->countryName = QStringLiteral("Ambervale");

        view = std::make_unique<QQuickView>();
        PrepareEngine(*view->engine());
        view->engine()->setOutputWarningsToStandardError(false);
        // Connected before the component is created, so warnings raised while the QML loads are
        // caught as well. They are kept off standard error because TearDown prints them on
        // failure.
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        // The view is the component's parent, so resetting the view frees the component too.
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
                           "RaceView { anchors.fill: parent }\nRaceUIPanelView {}\nItem { anchors.fill: parent\n"
                           "CityHallView {}\nAirportNewView {}\nAirportView {}\nHorseDesignerView {}\n"
                           "RandomColorSelectorView {}\nMessageDialog {}\nItem {}\nItem {} } }",
                           QUrl("qrc:/NewPlayerHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        // The root item follows the window's size, which the airport test needs when it narrows
        // the window to 900.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 720);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // Checked while the view still exists, so that warnings caused by tearing it down do not
        // count.
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        view.reset();
        CityHall::ResetForTests();
        AirportNew::ResetForTests();
        Airport::ResetForTests();
        HorseDesigner::ResetForTests();
        RandomColorSelector::ResetForTests();
        Races::instance()->ResetForTests();
        Tutorial::ResetForTests();
        GameMessage::ResetForTests();
        Tweens::instance().clear();
        Clock::useSystem();
        CoreFixture::TearDown();
    }
    // The window is grabbed even when QM_SHOT_DIR is unset, so the views are rendered in every
    // run; only the saving depends on it.
    QImage shot(const QString &name)
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QImage img = view->grabWindow();
        const QString dirName = qEnvironmentVariable("QM_SHOT_DIR");
        if (!dirName.isEmpty()) {
            QDir().mkpath(dirName);
            img.save(QDir(dirName).filePath("newplayer-" + name + ".png"));
        }
        return img;
    }
    // Searches the QObject tree by objectName and gives nullptr if nothing matches. Items made by
    // a Repeater are not QObject children of the view and would not be found this way.
    QQuickItem *find(const char *name) { return view->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name)); }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(NewPlayerViewsTest, CityHallPassportAndRenaming)
{
    CityHall *hall = CityHall::instance();
    hall->Init();
    QQuickItem *cityHall = find("cityHallView");
    ASSERT_TRUE(cityHall && cityHall->isVisible());
    ASSERT_EQ(hall->rowModel()->count(), 2);
    shot("cityhall");
    hall->OpenPassport();
    ASSERT_TRUE(find("passportDialog")->isVisible());
    shot("cityhall-passport");
    hall->ClosePassport();

    // Renaming from the city hall: the note shows and OK asks for a token first.
    auto horse = std::make_shared<RunnerData>();
    horse->id = 471;
    horse->name = QStringLiteral("Frost Promise");
    horse->col1 = QColor(0xc8, 0x7a, 0x3c);
    horse->col2 = QColor(0x3a, 0x22, 0x14);
    horse->col3 = QColor(0x2a, 0x7f, 0xd4);
    horse->col4 = Qt::white;
    HorseDesigner *designer = HorseDesigner::instance();
    designer->Init(horse, 0);
    ASSERT_TRUE(find("renamingDesc")->isVisible());
    // The new name differs from the horse's own, Frost Promise, so OK has a real change to ask
    // about.
    designer->setHorseName(QStringLiteral("Winter Promise"));
    designer->ClickOK();
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    // The question costs a token, so the message has to show the player's money display along with
    // it. The test stops at the question and does not confirm it.
    EXPECT_TRUE(GameMessage::instance()->cashDisplayShown());
    shot("designer-rename-token");
}

TEST_F(NewPlayerViewsTest, BothAirports)
{
    Airport *dialog = Airport::instance();
    dialog->Init();
    // A result of 1 shows that opening the airport had sent its request. Each airport asks for the
    // countries itself, so the same answer is given again to the tabbed one below.
    ASSERT_EQ(http().replyMatching(QStringLiteral("get-countries.php"), countries()), 1);
    ASSERT_TRUE(find("airportView")->isVisible());
    shot("airport-compact");
    dialog->Close();

    // On a narrow screen the tab strip scrolls and its arrows show.
    view->resize(900, 700);
    AirportNew *airport = AirportNew::instance();
    airport->Init();
    ASSERT_EQ(http().replyMatching(QStringLiteral("get-countries.php"), countries()), 1);
    // Lets the new window width and the filled tabs reach the layout, on which the arrows depend.
    QCoreApplication::processEvents();
    // The strip starts at its left end, so only the right arrow has somewhere to go. Choosing Evo
    // moves it to position 1, the right end, and the arrows swap.
    EXPECT_FALSE(airport->leftArrowShown());
    EXPECT_TRUE(airport->rightArrowShown());
    shot("airport-narrow-starter");
    airport->ClickTypeToggle(QStringLiteral("Evo"));
    EXPECT_DOUBLE_EQ(airport->stripPosition(), 1);
    EXPECT_TRUE(airport->leftArrowShown());
    EXPECT_FALSE(airport->rightArrowShown());
    shot("airport-narrow-evo");
    airport->ClickTypeToggle(QStringLiteral("Open"));
    shot("airport-narrow-open");
}

TEST_F(NewPlayerViewsTest, TheRacesStepOverTheRaceView)
{
    // The cache hands out one object per id, so the runner 471 in the race card and the player's
    // horse are the same. Its enteredIn of 901 matches the card's raceid.
    auto horse = RunnerData::GetCachedCreate(471);
    horse->name = QStringLiteral("Frost Promise");
    horse->colored = 1;
    horse->enteredIn = 901;
    horse->races = 0;
    gm->player->runners = {horse};
    // Set before the race reply comes in, since the tutorial's message about the races is expected
    // as soon as that reply has been handled.
    Tutorial::tutorialActive = true;
    RaceUIPanel::instance()->Init();
    Races *races = Races::instance();
    races->Init();
    ASSERT_EQ(http().replyMatching(QStringLiteral("get-next-race.php"), card()), 1);
    ASSERT_TRUE(races->isVisible());
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    // The header tells this step's message apart from any other that could be on screen.
    EXPECT_EQ(GameMessage::currentMsg.header, QStringLiteral("The races"));
    shot("the-races");
}
