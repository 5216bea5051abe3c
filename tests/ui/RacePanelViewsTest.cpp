/*
 * Draws the race panels in a QQuickView and judges the grabbed pictures and the places of the
 * items in them. load() builds one host scene with the five panel views, fill() gives the panel
 * singletons their data by answering requests with canned replies, and shot() grabs the window so
 * that colours() can tell a drawn panel from a blank one. The singletons live on when a view goes,
 * so a test that loops over window sizes drops the view, resets the panels and clears the warnings
 * before its next load().
 */
#include "racepanels/RacePanelFixture.h"

#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app/AppMain.h"
#include "race/BetSelectorListItem.h"
#include "ui/widgets/WebLayoutResizer.h"
#include "stable/RunnerDetail.h"
#include "ui/common/Navigator.h"

using namespace qm;

// The race-day panels drawn offscreen with data, at a wide and a tall window. Any QML warning
// fails; the pictures go to QM_SHOT_DIR (or a temporary folder) for a look.
class RacePanelViewsTest : public RacePanelFixture
{
protected:
    // The scene goes before the base fixture tears down, so no QML binding is left to react to
    // that.
    void TearDown() override
    {
        view.reset();
        RacePanelFixture::TearDown();
    }
    // Has to return void, because the ASSERT macros leave the function with a bare return.
    void load(QSize size)
    {
        view = std::make_unique<QQuickView>();
        // Comes before setData(), which compiles the source and resolves its imports against this
        // engine.
        PrepareEngine(*view->engine());
        // With standard error switched off, the handler below is where the warnings end up; the
        // tests print the joined list when it is not empty.
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        // The view is the parent, so the component is deleted together with it.
        auto *component = new QQmlComponent(view->engine(), view.get());
        // The order of these children is their stacking order, later ones over earlier ones. The
        // test about results opening by themselves compares positions in this list.
        component->setData("import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
                           "RaceUIPanelView {}\nRaceListView {}\nBettingPanelView {}\nRaceResultsView {}\n"
                           "HorsePickerView {}\n"
                           "Item {}\nItem {}\nItem {} }", // the always-on-top layers of the panel layer
                           QUrl("qrc:/RacePanelsHost.qml"));
        // There is no wait for the status, so a component that is still loading fails here just
        // like one with errors.
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(size);
        // In its default resize mode QQuickView does not stretch the root item to the window, so
        // the root gets the same size by hand.
        view->rootObject()->setSize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QImage shot(const QString &name)
    {
        // One round of events can queue work for the next, such as a new layout after a changed
        // binding, so a few rounds run before the grab.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QImage img = view->grabWindow();
        QString dir = qEnvironmentVariable("QM_SHOT_DIR");
        if (dir.isEmpty())
            dir = QDir::temp().filePath("quellmare-shots");
        QDir().mkpath(dir);
        img.save(QDir(dir).filePath(name + ".png"));
        return img;
    }
    static void hideAll()
    {
        // The panels share one scene; hiding them all first keeps an earlier section's panel out
        // of the next picture.
        RaceUIPanel::instance()->hide();
        RaceList::instance()->hide();
        BettingPanel::instance()->hide();
        RaceResults::instance()->hide();
        HorseList::instance()->hide();
    }
    // Distinct colours in a sample of the picture: a blank or single-colour view has few.
    static int colours(const QImage &img)
    {
        // Looking at one pixel in nine both ways keeps this quick: a 1280 x 720 picture gives 143
        // x 80 = 11440 samples. Colours are compared exactly, so soft text edges add to the count.
        QSet<QRgb> set;
        for (int y = 0; y < img.height(); y += 9)
            for (int x = 0; x < img.width(); x += 9)
                set.insert(img.pixel(x, y));
        return int(set.size());
    }
    void fill()
    {
        gm->player->cash = 1250000;
        // Race information panel with a ticker line.
        gm->currentRace = makeRace(4123, 2, 8);
        RaceUIPanel *ui = RaceUIPanel::instance();
        ui->Init();
        ui->UpdateRaceInfo();
        ui->StartCountdown(95);
        ui->ShowTimer();
        http().replyMatching("get-act-new.php",
                             R"({"activity":["<a href=\"event:ViewUser 77\">rival</a> won $12,000 on Race #122"]})");
        // Tweens are moved by hand and take no real time; whatever the calls above set moving is
        // 1.2 s further on in the picture.
        Tweens::instance().advance(1.2);

        // Race list.
        Json races = Json::object();
        // The last argument is 1 for ids 5000 to 5003, 2 for 5004 and 5005, 3 for 5006 and 4 for
        // 5007 and 5008, so the list has rows of all four kinds.
        for (int i = 0; i < 9; ++i)
            addRace(races, "r" + std::to_string(i), 5000 + i, i < 4 ? 1 : i < 6 ? 2 : i < 7 ? 3 : 4);
        RaceList::instance()->Init(0);
        http().replyMatching("get-races.php", body(races));
        // The cache can hold race 5001 once the reply has been read, so the horse is set on it
        // afterwards and the list is refreshed to take in the change.
        RaceData::GetCached(5001)->hasHorse = 101;
        RaceList::instance()->RefreshRaceList();
        RaceList::instance()->ClickItem(1);
    }

    std::unique_ptr<QQuickView> view;
    // The handler from load() captures this fixture and writes here. Members are destroyed in
    // reverse order, so this list would go before the view; TearDown() drops the view while the
    // list is still alive.
    QStringList warnings;
};

// Goes through the panels one by one for both window shapes: hide all, bring one up with data,
// expect more than 20 sampled colours. The bare host is a single sky colour, so a panel that draws
// nothing stays far below that.
TEST_F(RacePanelViewsTest, EveryPanelDrawsWithData)
{
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        const QString tag = size.width() > size.height() ? "wide" : "tall";
        load(size);
        fill();

        hideAll();
        RaceUIPanel::instance()->show();
        EXPECT_GT(colours(shot("race-info-" + tag)), 20);

        hideAll();
        RaceList::instance()->show();
        EXPECT_GT(colours(shot("race-list-" + tag)), 20);

        hideAll();
        BettingPanel *bet = BettingPanel::instance();
        bet->Init(makeRace(4124, 2, 6));
        bet->ChangeBetType("Boxed Trifecta");
        // Rows count from 0 and runners from 1, so these are runners 1, 3 and 4. Three boxed
        // runners make 3 x 2 x 1 = 6 combinations, and at $2,000 each that is the $12,000 of the
        // reply below.
        for (int i : {0, 2, 3})
            static_cast<BetSelectorListItem *>(bet->rows().at(i))->setIsOn(true);
        bet->setBetAmount("2k");
        bet->ClickSendBet(true);
        // The betid 9 given here ties the bet to the slip that follows, whose s0betid is 9 as
        // well. Its payout is 62.30 x $2,000 = $124,600.
        http().replyMatching("make-bet.php", R"({"bet":"1","betdesc":"Race #124: $12,000 Boxed Trifecta on 1, 3, 4",)"
                                             R"("betid":"9","betodds":"1=3.00,3=5.00,4=6.00"})");
        // Settled: what its combination paid.
        bet->GotSlips(4124, Json::parse(R"({"slips":"1","s0betid":"9","s0settled":"1","s0paid":"124600",)"
                                        R"("s0div":"3-1-4 paid 62.30 x $2,000 = $124,600"})"));
        EXPECT_GT(colours(shot("betting-settled-" + tag)), 20);
        bet->ChangeBetType("Win");
        // Row 1 is runner 2, the one named in the reply to this second bet.
        static_cast<BetSelectorListItem *>(bet->rows().at(1))->setIsOn(true);
        bet->setBetAmount("500");
        bet->ClickSendBet(true);
        http().replyMatching("make-bet.php", R"({"bet":"1","betdesc":"Race #124: $500 Win on 2","betid":"10",)"
                                             R"("betodds":"2=4.50"})");
        bet->ChangeBetType("Boxed Trifecta");
        for (int i : {0, 1, 4})
            static_cast<BetSelectorListItem *>(bet->rows().at(i))->setIsOn(true);
        bet->setBetAmount("1k");
        // Rows 0, 1 and 4 give 3 x 2 x 1 = 6. If the ticks of the two earlier bets were still set,
        // five runners would be boxed and the text would say 5 x 4 x 3 = 60, so this also checks
        // that they were cleared.
        EXPECT_TRUE(bet->workingText().startsWith("6 combinations"));
        EXPECT_GT(colours(shot("betting-" + tag)), 20);

        hideAll();
        // One time per runner: the order home is 2, 1, 4, 3, 5, 6, which fits the winning bet "Win
        // 2" in the text below.
        std::vector<double> times = {31.2, 30.4, 33.0, 32.1, 34.8, 35.5};
        const RacePtr run = makeRace(4125, 4, 6,
                                     {{"winnerstext", "<a href=\"event:ViewUser 500\">me</a> bet $100 on Win 2 and won $2,400"},
                                      {"loserstext", "<a href=\"event:ViewUser 77\">rival</a> bet $50 on Win 1"},
                                      {"quin", "14.5"}, {"tri", "62.3"}},
                                     times);
        RaceResults::instance()->Init(run, 0);
        Tweens::instance().advance(1.0);
        EXPECT_GT(colours(shot("results-" + tag)), 20);

        hideAll();
        Json horses = Json::object();
        for (int i = 0; i < 4; ++i) {
            const std::string p = "myh" + std::to_string(i);
            // The first colour grows by 0x10, 0x20 and 0x30 in its three bytes from horse to
            // horse. None of them carries into the next: the fourth horse has 0xbaafba.
            for (auto &[k, v] : Fields{{"id", std::to_string(300 + i)}, {"name", "Meadow Star " + std::to_string(i + 1)},
                                       {"age", std::to_string(3 + i)}, {"gender", std::to_string(1 + i % 3)},
                                       {"breeding", std::to_string(6 + 4 * i)}, {"str", std::to_string(i * 6)},
                                       {"end", "11"}, {"races", "12"}, {"wins", "3"}, {"uid", "500"}, {"mine", "1"},
                                       {"colored", "1"}, {"col1", std::to_string(0x8a4f2a + i * 0x102030)},
                                       {"col2", "2759184"}})
                horses.set(p + k, Json(v));
        }
        RaceList::instance()->show();
        // The horses go straight to the reply handler, with no request sent first.
        HorseList::instance()->GotRaceableHorses(horses);
        EXPECT_GT(colours(shot("picker-" + tag)), 20);

        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        // The view is dropped before the panels are reset, so no live item watches them change.
        view.reset();
        resetPanels();
        GameMessage::ResetForTests();
        // The reset message singleton is registered again with the fixture's dialog view, which
        // owns the new item as its parent.
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        // Cleared last, so that warnings raised while the scene was taken down do not count
        // against the next size.
        warnings.clear();
    }
}

// Results that open by themselves at a race's end neither cover the panel the player opened
// nor take a click that was meant for what was under the pointer.
TEST_F(RacePanelViewsTest, ResultsOpeningByThemselvesDoNotStealTheClick)
{
    load(QSize(1280, 720));
    QQuickItem *root = view->rootObject();
    // Both views are found by objectName, so these names must stay the same as in the QML.
    auto *bettingView = root->findChild<QQuickItem *>("bettingPanelView");
    auto *resultsView = root->findChild<QQuickItem *>("raceResultsView");
    ASSERT_TRUE(bettingView && resultsView);
    // Among siblings of equal z the one with the higher index is painted on top.
    auto stackIndex = [root](QQuickItem *v) { return root->childItems().indexOf(v); };

    BettingPanel::instance()->Init(makeRace(4124, 2, 6));
    const RacePtr run = makeRace(4125, 4, 6, {{"quin", "14.5"}, {"tri", "62.3"}}, {31.2, 30.4, 33.0, 32.1, 34.8, 35.5});
    // The second argument is 1 for results that open by themselves and 0 for results opened on
    // request.
    RaceResults::instance()->Init(run, 1);
    EXPECT_TRUE(RaceResults::instance()->isVisible());
    EXPECT_LT(stackIndex(resultsView), stackIndex(bettingView)) << "the results cover the betting panel";

    // On request they come to the front.
    RaceResults::instance()->Init(run, 0);
    EXPECT_GT(stackIndex(resultsView), stackIndex(bettingView));

    // Alone, the results open on top, but a click in their first 300 ms goes nowhere.
    BettingPanel::instance()->Close();
    RaceResults::instance()->hide();
    RaceResults::instance()->Init(run, 1);
    // Besides saving a picture, this runs the pending events and renders, so the close button has
    // its final place before it is measured.
    shot("results-fresh");
    auto *close = resultsView->findChild<QQuickItem *>("closeButton");
    ASSERT_TRUE(close);
    // mouseClick() takes window coordinates, so the middle of the button is mapped from its own.
    const QPoint at = close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint();
    Clock::advanceMs(120);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(RaceResults::instance()->isVisible()) << "a click 120 ms after opening closed the results";
    // The second click comes 120 + 300 = 420 ms after opening, past the 300 ms limit, at the very
    // same point.
    Clock::advanceMs(300);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(RaceResults::instance()->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The race list opened for a horse marks the races it cannot enter, with the reason on the row.
TEST_F(RacePanelViewsTest, RaceListForAHorseShowsWhyARaceIsClosedToIt)
{
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        const QString tag = size.width() > size.height() ? "wide" : "tall";
        load(size);
        Json h = Json::object();
        // The keys get the prefix "h", the same one that Create() is given below to read them
        // back.
        for (auto [k, v] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"id", "300"}, {"name", "Bramble"}, {"colored", "1"}, {"gender", "1"}, {"age", "5"}, {"group", "3"},
                 {"breeding", "12"}, {"uid", "500"}, {"mine", "1"}, {"alive", "1"}, {"rid", "0"}})
            h.set(std::string("h") + k, Json(v));
        RunnerPtr mare = RunnerData::Create("h", h, false, false);
        RunnerDetail::instance()->Init(mare);
        RunnerDetail::instance()->hide();
        RunnerDetail::instance()->show(); // open, its view not in this host
        Navigator::instance()->open("RaceList", NavArgs::Horse(mare, 1));
        Json races = Json::object();
        const char *specs[] = {"1", "8", "1", "11", "2", "1"};
        // Race 0 is the plain one and the others differ from it in one thing: 1, 3 and 4 in spec1,
        // 2 by having 8 against a fieldsize of 8, 5 by a maxped of 9 under the mare's breeding of
        // 12. Hence the five marks expected.
        for (int i = 0; i < 6; ++i)
            addRace(races, "r" + std::to_string(i), 5000 + i, 1, i == 2 ? 8 : 0,
                    {{"spec1", specs[i]}, {"fieldsize", "8"}, {"minped", "0"}, {"maxped", i == 5 ? "9" : "20"}});
        http().replyMatching("get-races.php", body(races));
        RaceList::instance()->ClickItem(1);
        const QImage img = shot("race-list-horse-" + tag);
        EXPECT_GT(colours(img), 20);
        int marks = 0;
        // Walks the visual children, because rows made by a list view need not be QObject children
        // that findChildren() would reach. isVisible() is also false when a parent is hidden, so
        // marks in hidden panels do not count.
        std::function<void(QQuickItem *)> count = [&](QQuickItem *it) {
            marks += it->objectName() == "entryBlock" && it->isVisible();
            for (QQuickItem *c : it->childItems())
                count(c);
        };
        count(view->rootObject());
        EXPECT_EQ(5, marks) << tag.toStdString();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        view.reset();
        RunnerDetail::ResetForTests();
        resetPanels();
        warnings.clear();
    }
}

// In the race band above the chat a big field's card ends above the camera button and the
// ticker; the runner list scrolls inside it down to its last runner.
TEST_F(RacePanelViewsTest, RaceCardFitsTheBandAboveTheChat)
{
    WebLayoutResizer::instance()->SizeWindows(720, 1280);
    load(QSize(720, 405 + 84)); // the band and the dock under it
    fill();
    // Sixteen runners replace the eight from fill(), so that the card has more rows than the band
    // can take.
    gm->currentRace = makeRace(4126, 2, 16);
    RaceUIPanel::instance()->UpdateRaceInfo();
    hideAll();
    RaceUIPanel::instance()->show();
    shot("race-info-band");

    QQuickItem *root = view->rootObject();
    auto *card = root->findChild<QQuickItem *>("raceCard");
    auto *ticker = root->findChild<QQuickItem *>("tickerBar");
    auto *scroll = root->findChild<QQuickItem *>("runnerScroll");
    ASSERT_TRUE(card && ticker && scroll);
    const QRectF c = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const double tickerTop = ticker->mapToScene(QPointF(0, 0)).y();
    // The card must end at least 56 + 16 = 72 pixels above the top of the ticker.
    EXPECT_LE(c.bottom(), tickerTop - 56 - 16); // the camera button's row: a button high, a pad apart
    EXPECT_TRUE(scroll->property("interactive").toBool());
    // Content height less visible height is the furthest scroll position, where the last runner
    // stands at the bottom edge.
    scroll->setProperty("contentY", scroll->property("contentHeight").toDouble() - scroll->height());
    shot("race-info-band-end");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    // The resizer is a singleton and would carry this narrow layout into later tests.
    WebLayoutResizer::ResetForTests();
}
