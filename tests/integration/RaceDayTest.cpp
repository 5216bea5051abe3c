/*
 * Plays one player's race day from end to end by driving the panel singletons directly while an
 * embedded server answers them, and checks that panel state, displayed text and the player's
 * balance agree. The fixture pins the clock, resets the singletons, signs in and builds real QML
 * views, then undoes this after the test. Game time is moved in steps by pass(), which both the
 * race search and the wait for the finish rely on. Answers arrive through the event loop, so an
 * action that needs one is followed by waitFor on the state it should change. Race objects picked
 * from the list are held by pointer and watched as later answers update them.
 */
#include "support/LiveServer.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QRegularExpression>

#include "app/AppMain.h"
#include "core/Login.h"
#include "app/Wiring.h"
#include "ui/common/Navigator.h"
#include "model/RaceData.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "race/BetSelectorListItem.h"
#include "race/BettingPanel.h"
#include "util/Utils.h"
#include "race/RaceList.h"
#include "race/RaceResults.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "stable/HorsePicker.h"

using namespace qm;

namespace {

// Keeps only the digits, so "$1,234" gives 1234 and text with no digits gives 0. A minus sign is
// dropped and cents would run into the dollars ("$12.50" gives 1250), so it suits whole,
// non-negative amounts.
int64_t dollars(const QString &s)
{
    QString t = s;
    t.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return t.toLongLong();
}

} // namespace

// A race day against the substitute server: the race list, an entry through the picker, a boxed
// trifecta, the race run by the server, and the results with the settled bet.
class RaceDayTest : public LiveServerTest
{
protected:
    void configure(qms::EmbeddedServer::Options &o) override
    {
        o.seed = 23;
        o.fixedClock = true;
        o.timeScale = 4; // a race every 30 s
    }
    void SetUp() override
    {
        // The panels are singletons that outlive a test, so the clock is pinned and their state
        // cleared before the base SetUp and the sign-in can put anything new into them.
        Clock::setFixed(1'800'000'000'000LL);
        Tweens::instance().clear();
        Login::ResetForTests();
        Races::instance()->ResetForTests();
        RaceList::instance()->ResetForTests();
        HorseList::instance()->ResetForTests();
        BettingPanel::instance()->ResetForTests();
        RaceResults::instance()->ResetForTests();
        RaceUIPanel::instance()->ResetForTests();
        LiveServerTest::SetUp();
        signInAsDemo();
        Login::LoginNoVerify(QString());
        // Wiring and views come only after the main scene is reached. A failed ASSERT here leaves
        // SetUp, and the test body is then skipped, though TearDown still runs.
        ASSERT_TRUE(waitFor([this] { return gm->scene() == "Main"; }));
        Navigator::instance()->resetForTests();
        WireGame();
        RaceUIPanel::instance()->Init();
        showPanels();
    }
    // The panels' views over a plain backdrop, so each step can be pictured with server data.
    void showPanels()
    {
        view = std::make_unique<QQuickView>();
        // setData compiles the QML text against this engine, so the engine is prepared first. The
        // component is a child of the view and goes away with it.
        PrepareEngine(*view->engine());
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
                           "RaceUIPanelView {}\nRaceListView {}\nBettingPanelView {}\nRaceResultsView {}\n"
                           "HorsePickerView {}\nItem {}\nItem {}\nItem {} }",
                           QUrl("qrc:/RaceDayHost.qml"));
        // This ASSERT leaves only showPanels, not its caller. That is enough because showPanels is
        // the last step of SetUp, and a fatal failure there keeps the test body from running.
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(1280, 720);
        view->rootObject()->setSize(QSizeF(1280, 720));
        view->show();
    }
    // Pictures go to QM_SHOT_DIR when it is set.
    void shot(const QString &name)
    {
        const QString dirName = qEnvironmentVariable("QM_SHOT_DIR");
        if (dirName.isEmpty() || !view)
            return;
        // Lets queued changes reach the views before the window is grabbed.
        QCoreApplication::processEvents();
        QDir().mkpath(dirName);
        view->grabWindow().save(QDir(dirName).filePath("raceday-" + name + ".png"));
    }
    void TearDown() override
    {
        // The views go before the panels are reset, so no QML is left to react to the resets.
        view.reset();
        RaceList::instance()->ResetForTests();
        HorseList::instance()->ResetForTests();
        BettingPanel::instance()->ResetForTests();
        RaceResults::instance()->ResetForTests();
        RaceUIPanel::instance()->ResetForTests();
        Races::instance()->ResetForTests();
        Tweens::instance().clear();
        Clock::useSystem();
        LiveServerTest::TearDown();
    }
    // Moves game time on both sides.
    void pass(qint64 ms)
    {
        Clock::advanceMs(ms);
        server.advance(ms);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    // Reopens the list until a race in the given state shows; its row, or -1.
    int rowWithStatus(int status, int tries = 40)
    {
        RaceList *list = RaceList::instance();
        for (int t = 0; t < tries; ++t) {
            list->Init(0);
            // Also stops when the list is hidden, rather than waiting for rows. A timeout is not
            // an error here: the scan finds nothing and the next try follows.
            waitFor([&] { return !list->raceList.empty() || !list->isVisible(); });
            // For status 1 a race that already has a horse entered is passed over, since the
            // caller needs one that still offers "Enter Race".
            for (size_t i = 0; i < list->raceList.size(); ++i)
                if (list->raceList[i]->status == status && (status != 1 || list->raceList[i]->hasHorse <= 0))
                    return int(i);
            pass(5000);
        }
        return -1;
    }

    std::unique_ptr<QQuickView> view;
};

TEST_F(RaceDayTest, EnterBetWatchTheRaceAndSeeTheSettledBet)
{
    RaceList *list = RaceList::instance();
    HorseList *picker = HorseList::instance();

    // Enter a horse through the picker.
    const int open = rowWithStatus(1);
    ASSERT_GE(open, 0) << "no race taking entries";
    list->ClickItem(open);
    ASSERT_EQ("Enter Race", list->actionText());
    // Held by pointer so the entry can be seen on the race itself once the server has answered.
    const RacePtr entered = list->currentRace;
    list->ClickAction();
    ASSERT_TRUE(waitFor([&] { return picker->isVisible() && picker->count() > 0; })) << "no raceable horses";
    EXPECT_EQ("Raceable Horses", picker->title());
    EXPECT_TRUE(picker->subTitleShown());
    shot("picker");
    const qint64 horseId = picker->runnerList.front()->id;
    picker->ClickItem(0);
    ASSERT_TRUE(waitFor([&] {
        // The condition has a side effect: a warning that pops up is confirmed from inside the
        // poll, as the entry may not go on until it is answered.
        if (GameMessage::instance()->isVisible() && GameMessage::currentMsg.header == "Warning!")
            GameMessage::instance()->Button1Click();
        return entered->hasHorse == horseId;
    })) << "entry not taken";
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ("Scratch Horse", list->actionText());
    shot("racelist");

    // A boxed trifecta on a race open for betting.
    const int betting = rowWithStatus(2);
    ASSERT_GE(betting, 0) << "no race open for betting";
    const RacePtr race = list->raceList[size_t(betting)];
    list->ClickItem(betting);
    ASSERT_EQ("Bet", list->actionText());
    BettingPanel *bet = BettingPanel::instance();
    list->ClickAction();
    ASSERT_TRUE(waitFor([&] { return bet->isVisible() && bet->rows().size() >= 3; }));
    bet->ChangeBetType("Boxed Trifecta");
    // The cast is unchecked, so the rows must really be BetSelectorListItem objects; the wait
    // above made sure there are at least three.
    for (int i = 0; i < 3; ++i)
        static_cast<BetSelectorListItem *>(bet->rows().at(i))->setIsOn(true);
    bet->setBetAmount("10");
    // Three horses can fill the first three places in 3 x 2 x 1 = 6 orders, and each order costs
    // the $10 stake, so the total is 60.
    ASSERT_EQ(60, bet->total);
    // Read just before the bet is sent, so whatever the entry did to the balance stays out of the
    // sums below.
    const int64_t cashBefore = gm->player->cash;
    ASSERT_GE(cashBefore, 120) << "the demo player needs some cash";
    bet->ClickSendBet();
    ASSERT_TRUE(waitFor([&] { return !bet->betSlips().isEmpty(); })) << "bet not taken";
    shot("betting");
    EXPECT_TRUE(bet->betSlips().contains("Boxed Trifecta"));
    // Exactly one slip is required because the later checks take slipRows()[0] to be this bet.
    ASSERT_EQ(bet->slipRows().size(), 1);
    EXPECT_TRUE(bet->slipRows()[0].toMap()["odds"].toString().startsWith("Win odds when placed: 1 at "));
    EXPECT_EQ(cashBefore - 60, gm->player->cash);
    // The race panel takes the new balance on the next turn of the event loop.
    EXPECT_TRUE(waitFor([&] { return dollars(RaceUIPanel::instance()->cash()) == cashBefore - 60; }))
        << "the race panel's cash follows";

    // Let the server run the race, then open its results.
    RaceResults *results = RaceResults::instance();
    // At most 60 steps of 5 s, or 300 s of game time. The loop can end early only if refreshing
    // the list updates this same race object.
    for (int t = 0; t < 60 && race->status != 4; ++t) {
        pass(5000);
        list->Init(0); // one request at a time: each answer is in before the next is sent
        waitFor([&] { return !list->raceList.empty(); });
    }
    ASSERT_EQ(4, race->status) << "the race never finished";
    results->GetRaceResultFromID(race->raceID);
    ASSERT_TRUE(waitFor([&] { return results->isVisible() && !results->finishOrder.empty(); }));
    EXPECT_EQ(race, results->currentRace);
    EXPECT_GE(results->rows().size(), 3);
    // The closing quote is part of the pattern, so player 7 is not mistaken for player 71.
    const QString mine = QStringLiteral("event:ViewUser %1\"").arg(gm->player->id);
    // The finish decides whether the bet wins, so either text may hold it; the tab opened below
    // follows from which one does.
    const bool won = race->winnerText.contains(mine);
    EXPECT_TRUE(won || race->loserText.contains(mine)) << "the settled bet is listed";
    results->ClickRightTab(won ? 0 : 1);
    shot("results");
    EXPECT_TRUE(results->betsInfo().contains("Boxed Trifecta"));
    EXPECT_TRUE(results->betsInfo().contains("<link=")) << "names are links";

    // The payout, when there is one, reaches the balance.
    int64_t payout = 0;
    // Adds up the player's winning lines, reading each amount from the last dollar sign on. With
    // no winning line the payout stays 0.
    for (const QString &line : race->winnerText.split('\n'))
        if (line.contains(mine))
            payout += RaceResults::ParseAmount(line.mid(line.lastIndexOf('$')));
    // The stake left the balance when the bet was placed, so only the payout is added back: 1000
    // before the bet gives 940 after a loss, or 1140 with a payout of 200.
    EXPECT_EQ(cashBefore - 60 + payout, gm->player->cash);

    // Its result shown, the slip says what it paid.
    ASSERT_TRUE(waitFor([&] { return bet->slipRows()[0].toMap()["settled"].toBool(); })) << "the slip is not settled";
    const QString result = bet->slipRows()[0].toMap()["result"].toString();
    // The slip's text is checked against the sum read from the winners' list, so the two displays
    // must agree on the amount.
    if (payout > 0) {
        EXPECT_TRUE(result.contains(" paid ")) << result.toStdString();
        EXPECT_TRUE(result.endsWith("Returned " + Utils::FormatAsDollars(payout))) << result.toStdString();
    } else {
        EXPECT_EQ(result, "No return");
    }
}
