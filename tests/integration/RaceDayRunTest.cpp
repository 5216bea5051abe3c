#include "support/LiveServer.h"
#include "support/MainScenePanels.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

#include "app/AppMain.h"
#include "app/Wiring.h"
#include "art/ArtLibrary.h"
#include "core/AdOfferPanel.h"
#include "core/Login.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Tweens.h"
#include "race/BetSelectorListItem.h"
#include "race/BettingPanel.h"
#include "race/RaceBackground.h"
#include "race/RaceList.h"
#include "race/MyRaceRow.h"
#include "race/MyRacesPanel.h"
#include "race/RaceNotice.h"
#include "race/RaceResults.h"
#include "race/RaceTrackItem.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "stable/HorsePicker.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "support/CountingHttpClient.h"
#include "support/QmlHost.h"
#include "ui/common/Navigator.h"
#include "ui/common/Tutorial.h"
#include "world/AirportNew.h"
#include "world/MapPanel.h"

using namespace qm;

namespace {

constexpr qint64 startOfDay = 1'800'000'000'000LL;

bool inside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

// By the visual tree: items a Repeater or a ListView makes are not QObject children of the view.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    return test::FindItem(root, name);
}

// The item and its named ancestors, for a message: "bettingPanelView/closeButton/(MouseArea)".
QString nameOf(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(nobody)");
    QStringList path;
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (!i->objectName().isEmpty())
            path.prepend(i->objectName());
    return path.join(QLatin1Char('/')) + QStringLiteral("/(") + QString::fromLatin1(item->metaObject()->className()) + QLatin1Char(')');
}

} // namespace

// Race days played through the game's own main scene against the embedded server, on a fixed
// clock that the test moves frame by frame, in a wide and a tall window. In one, the player's
// horse is entered, a replay is running when its race comes up, the live race is taken from the
// replay and watched, its results arrive while the betting panel is open, and a boxed trifecta
// goes on the next race; in the other the player waits in the stables for the notice. Each step
// checks what the player sees and which panel took a click; with QM_SHOT_DIR set, each step is
// pictured there (scripts/race-day-run.sh).
class RaceDayRunTest : public LiveServerTest, public ::testing::WithParamInterface<QSize>
{
protected:
    void configure(qms::EmbeddedServer::Options &o) override
    {
        o.seed = 41;
        o.fixedClock = true;
        o.startMs = startOfDay;
    }
    void SetUp() override
    {
        Clock::setFixed(startOfDay);
        Tweens::instance().clear();
        Tutorial::ResetForTests();
        Login::ResetForTests();
        RunnerData::ResetCacheForTests();
        RaceData::ResetCacheForTests();
        RaceBackground::Reset();
        resetPanels();
        LiveServerTest::SetUp();
        http = std::make_shared<test::CountingHttpClient>(Platform::get().http);
        Platform::get().http = http;
        Navigator::instance()->resetForTests();
        WireGame();
        signInAsDemo();
        Login::LoginNoVerify(QString());
        ASSERT_TRUE(waitFor([this] { return gm->scene() == "Main"; }));
        view = std::make_unique<QQuickView>();
        PrepareEngine(*view->engine());
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        view->resize(GetParam());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QUrl(QStringLiteral("qrc:/Quellmare/qml/app/MainScene.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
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

    // Every answer in: the next step of game time starts from the same state on every run.
    void settle()
    {
        ASSERT_TRUE(waitFor([this] { return http->open() == 0; }, 15000)) << "an answer never came";
        QCoreApplication::processEvents();
    }
    // One frame on both clocks. Always the same length: longer frames would read as a slow
    // machine, and the race view would switch its weather off.
    static constexpr int frameMs = 33;
    void frame()
    {
        settle();
        Clock::advanceMs(frameMs);
        server.advance(frameMs);
        FrameTicker::instance().advance(frameMs / 1000.0);
        // The notice's wake-up runs on the device clock, which this test moves by hand.
        RaceNotice::instance()->CheckDue();
        settle();
    }
    // Frames until pred holds, for at most the given game seconds. Dialogs that come up on the
    // way are read and closed (and remembered: each is something the player had to click away).
    template <typename Pred>
    bool playUntil(Pred pred, double seconds)
    {
        for (qint64 t = 0; !pred(); t += frameMs) {
            if (t > qint64(seconds * 1000))
                return false;
            if (GameMessage::instance()->isVisible()) {
                dialogs << GameMessage::currentMsg.header + QStringLiteral(": ") + GameMessage::instance()->body();
                GameMessage::instance()->Button1Click();
            }
            frame();
        }
        return true;
    }
    void play(double seconds) { playUntil([] { return false; }, seconds); }

    QQuickItem *item(const char *name) const { return findItem(view->rootObject(), QLatin1String(name)); }
    // A visible button of the game (GameButton) by its text, in the given view or anywhere.
    QQuickItem *button(const QString &text, QQuickItem *in = nullptr) const
    {
        for (QQuickItem *i : (in ? in : view->rootObject())->findChildren<QQuickItem *>())
            if (i->isVisible() && i->property("text").toString() == text && i->metaObject()->indexOfSignal("clicked()") >= 0)
                return i;
        return nullptr;
    }
    static QPoint centre(const QQuickItem *i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }
    // The texts a player can read in an item and below it, one per line, rich text as read.
    static QString shownText(const QQuickItem *i)
    {
        if (!i || !i->isVisible())
            return {};
        if (i->inherits("QQuickText") || i->inherits("QQuickTextInput") || i->inherits("QQuickTextEdit")) {
            const QString t = i->property("text").toString();
            return t.contains(QLatin1Char('<')) ? QTextDocumentFragment::fromHtml(t).toPlainText().trimmed() : t;
        }
        QStringList parts;
        for (const QQuickItem *c : i->childItems())
            if (const QString t = shownText(c); !t.isEmpty())
                parts << t;
        return parts.join(QLatin1Char('\n'));
    }
    // A click as the player makes it; returns the item that took the press (null: nothing did).
    QQuickItem *click(QPoint at)
    {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, at);
        QQuickItem *taker = view->mouseGrabberItem();
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at);
        settle();
        return taker;
    }
    void shot(const QString &name)
    {
        const QString dirName = qEnvironmentVariable("QM_SHOT_DIR");
        if (dirName.isEmpty())
            return;
        // The runners' pictures are drawn on a worker: the picture shows them once they are in.
        art::waitForRunnerFrames();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QDir().mkpath(dirName);
        // One frame drawn the usual way first: the grab alone leaves layered items as last drawn.
        bool drawn = false;
        const auto c = QObject::connect(view.get(), &QQuickWindow::afterRendering, view.get(), [&drawn] { drawn = true; },
                                        Qt::DirectConnection);
        view->update();
        waitFor([&drawn] { return drawn; }, 2000);
        QObject::disconnect(c);
        const QString shape = GetParam().width() > GetParam().height() ? QStringLiteral("wide") : QStringLiteral("tall");
        view->grabWindow().save(QDir(dirName).filePath(QStringLiteral("raceday-run-%1-%2.png").arg(shape, name)));
    }
    qint64 secondsTo(const RacePtr &r) const { return (r->startAtMs - Clock::nowMs() + 999) / 1000; }
    float slowest() const
    {
        float t = 0;
        for (const TrackRunner *r : Races::instance()->processRunners)
            t = std::max(t, r->timing.totalTime);
        return t;
    }

    // Enters the player's first raceable horse in the soonest race taking entries, through the
    // race list and the picker, as the player does; sets ours and ourHorse.
    void enterFirstOpenRace()
    {
        RaceList *list = RaceList::instance();
        HorseList *picker = HorseList::instance();
        for (int t = 0; t < 30 && !ours; ++t) {
            list->Init(0);
            settle();
            RacePtr first;
            for (const RacePtr &r : list->raceList)
                if (r->status == 1 && r->hasHorse <= 0 && (!first || r->startAtMs < first->startAtMs))
                    first = r;
            if (!first) {
                list->Close();
                play(5);
                continue;
            }
            list->ClickItem(int(std::find(list->raceList.begin(), list->raceList.end(), first) - list->raceList.begin()));
            ASSERT_EQ(list->actionText(), QStringLiteral("Enter Race"));
            list->ClickAction();
            settle();
            ASSERT_TRUE(picker->isVisible() && picker->count() > 0) << "no raceable horses";
            const qint64 horseId = picker->runnerList.front()->id;
            const QString name = picker->runnerList.front()->name;
            picker->ClickItem(0);
            for (int i = 0; i < 5 && first->hasHorse != horseId; ++i) {
                settle();
                if (GameMessage::instance()->isVisible() && GameMessage::currentMsg.header == QLatin1String("Warning!"))
                    GameMessage::instance()->Button1Click();
            }
            ASSERT_EQ(first->hasHorse, horseId) << "the entry was not taken";
            ours = first;
            ourHorse = name;
        }
        ASSERT_TRUE(ours);
        EXPECT_FALSE(ourHorse.isEmpty());
        EXPECT_EQ(list->actionText(), QStringLiteral("Scratch Horse"));
        shot("01-entered");
        list->Close();
    }

    // The advert offer that may come up over the stables: the player says no.
    void dismissAdOffer()
    {
        if (AdOfferPanel::instance()->isVisible())
            AdOfferPanel::instance()->Cancel();
    }
    // The race view draws a tag over the runner, just above its horse, on screen.
    RaceTrackItem *trackItem() const
    {
        for (QQuickItem *i : view->rootObject()->findChildren<QQuickItem *>())
            if (auto *t = qobject_cast<RaceTrackItem *>(i))
                return t;
        return nullptr;
    }
    bool ownTagOver(const TrackRunner &runner) const
    {
        const RaceTrackItem *track = trackItem();
        if (!track)
            return false;
        const QSizeF size = track->size();
        const QRectF box = RaceTrackItem::RunnerBox(*Races::instance(), runner, size);
        for (const TrackSprite &s : track->BuildFrame(*Races::instance(), size, FrameTicker::instance().frameTime()))
            if (s.key.startsWith(QLatin1String("ownMark/")) && s.rect.center().x() > box.left()
                && s.rect.center().x() < box.right() && s.rect.bottom() <= box.center().y()
                && s.rect.intersects(QRectF(QPointF(0, 0), size)))
                return true;
        return false;
    }
    const TrackRunner *ourRunner() const
    {
        for (const auto &r : Races::instance()->runners)
            if (r->runnerData && r->runnerData->name == ourHorse)
                return r.get();
        return nullptr;
    }

    std::shared_ptr<test::CountingHttpClient> http;
    std::unique_ptr<QQuickView> view;
    QStringList warnings;
    QStringList dialogs;
    RacePtr ours;     // the race the player's horse runs in
    QString ourHorse; // and its name
};

TEST_P(RaceDayRunTest, ReplayThenTheLiveRaceThenResultsUnderTheBetsThenABoxedTrifecta)
{
    Races *races = Races::instance();
    RaceResults *results = RaceResults::instance();
    BettingPanel *betting = BettingPanel::instance();
    QQuickItem *resultsView = item("raceResultsView");
    QQuickItem *bettingView = item("bettingPanelView");
    ASSERT_TRUE(resultsView && bettingView);
    ASSERT_TRUE(playUntil([&] { return races->isVisible() && races->race; }, 10)) << "the race view never opened";

    // 1. The player enters a horse in the first race still taking entries.
    enterFirstOpenRace();
    ASSERT_TRUE(ours) << "no race took the horse";
    const QString horseName = ourHorse;

    // 2. The live cycle runs on; the race just before ours ends and its results open by
    // themselves. The player replays it.
    RacePtr replayed;
    while (!replayed) {
        ASSERT_TRUE(playUntil([&] { return results->isVisible() && results->mode == 1 && results->currentRace != ours; },
                              260))
            << "no live race ended before ours";
        if (secondsTo(ours) <= 100) {
            replayed = results->currentRace;
            break;
        }
        ASSERT_TRUE(playUntil([&] { return !results->isVisible(); }, 30)) << "the results never closed";
    }
    play(1); // the results have been on screen for a moment
    QQuickItem *replayButton = item("replayButton");
    ASSERT_TRUE(replayButton && replayButton->isVisible()) << "the results of the race just watched offer no replay";
    EXPECT_EQ(replayed->status, 4);
    shot("02-results-before-ours");
    EXPECT_TRUE(inside(click(centre(replayButton)), resultsView));
    EXPECT_TRUE(races->isReplaying());
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(races->race, replayed);
    // Once it runs, it says it is a replay and shows its controls.
    ASSERT_TRUE(playUntil([&] { return races->phase == Races::Phase::Racing; }, 8));
    play(3);
    // (The tag sits over the bar in a wide window, at the head of its one row in the tall band.)
    QQuickItem *replayControls = item("replayControlsView");
    QQuickItem *replayBar = item("replayBar");
    ASSERT_TRUE(replayControls && replayBar);
    EXPECT_TRUE(shownText(replayControls).split(QLatin1Char('\n')).contains(QStringLiteral("REPLAY")));
    EXPECT_TRUE(replayBar->isVisible()) << "the replay's controls";
    shot("03-replay");

    // 3. While the replay runs, our race comes up: the replay offers it.
    QQuickItem *watchLive = item("watchLive");
    ASSERT_TRUE(watchLive);
    ASSERT_TRUE(playUntil([&] { return watchLive->isVisible() || !races->isReplaying(); }, 120));
    ASSERT_TRUE(races->isReplaying()) << "the replay ended before it offered our race";
    EXPECT_EQ(races->race, replayed) << "the replay is still on the track";
    EXPECT_EQ(races->liveRace(), ours);
    const QRegularExpression offerText(QStringLiteral("^Your horse runs in (\\d+) s \u2014 watch live$"));
    const auto m = offerText.match(shownText(watchLive));
    ASSERT_TRUE(m.hasMatch()) << shownText(watchLive).toStdString();
    EXPECT_LE(m.captured(1).toInt(), Races::liveOfferSeconds);
    EXPECT_NEAR(m.captured(1).toInt(), secondsTo(ours), 1);
    play(2);
    QQuickItem *noticeCard = item("raceNoticeCard");
    ASSERT_TRUE(noticeCard);
    EXPECT_FALSE(noticeCard->isVisible()) << "a notice doubles the replay's own offer";
    shot("04-watch-live-offer");

    // 4. The player takes the live race.
    QQuickItem *taker = click(centre(watchLive));
    EXPECT_TRUE(inside(taker, watchLive)) << nameOf(taker).toStdString();
    settle();
    EXPECT_FALSE(races->isReplaying());
    EXPECT_FALSE(shownText(replayControls).contains(QStringLiteral("REPLAY")));
    EXPECT_FALSE(replayBar->isVisible());
    ASSERT_EQ(races->race, ours) << "the live race is on the track";
    EXPECT_EQ(RaceUIPanel::instance()->raceNum(), QStringLiteral("Race #%1").arg(ours->shortID));
    EXPECT_TRUE(RaceUIPanel::instance()->runnerList().contains(horseName)) << "our horse is on the race card";
    frame();
    shot("05-live-race-card");

    // 5. It counts down and runs; the position strip follows every runner, ours starred.
    ASSERT_TRUE(playUntil([&] { return races->race == ours && races->phase == Races::Phase::CountingDown; }, 90));
    playUntil([&] { return secondsTo(ours) <= 5; }, 30);
    const QString count = shownText(item("raceCountdown"));
    // Whole seconds, refreshed once a second.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+s$")).match(count).hasMatch()) << count.toStdString();
    EXPECT_NEAR(count.chopped(1).toInt(), secondsTo(ours), 1) << count.toStdString();
    shot("06-countdown");
    ASSERT_TRUE(playUntil([&] { return races->phase == Races::Phase::Racing; }, 30)) << races->phaseName().toStdString();
    EXPECT_FALSE(races->isReplaying());
    EXPECT_FALSE(noticeCard->isVisible()) << "a notice over the race it announces";
    const float T = slowest();
    ASSERT_GT(T, 5.0f);
    ASSERT_TRUE(playUntil([&] { return races->raceClock > T * 0.4f; }, T));
    QQuickItem *strip = item("positionStrip");
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isVisible());
    if (!shownText(strip).contains(horseName)) { // folded (the tall band starts it so): the player opens it
        click(strip->mapToScene(QPointF(24, 10)).toPoint());
        frame();
    }
    const QStringList lines = races->positionStrip();
    EXPECT_EQ(lines.size(), qsizetype(ours->horses.size()));
    bool starred = false;
    for (const QString &l : lines)
        starred = starred || (l.contains(horseName) && l.contains(QStringLiteral("\u2605")));
    EXPECT_TRUE(starred) << lines.join('\n').toStdString();
    EXPECT_TRUE(shownText(strip).contains(horseName));
    const TrackRunner *mine = ourRunner();
    ASSERT_TRUE(mine);
    EXPECT_TRUE(ownTagOver(*mine)) << "no tag over our horse";
    // The strip and the running order of the first four tell the same order.
    const QStringList order = RaceUIPanel::instance()->runnerOrder();
    for (qsizetype i = 0; i < order.size() && i < races->positionStrip().size(); ++i)
        EXPECT_TRUE(races->positionStrip()[i].section(QLatin1Char('\t'), 0, 0).endsWith(order[i].section(QLatin1Char(' '), 1)))
            << races->positionStrip()[i].toStdString() << " vs " << order[i].toStdString();
    shot("07-racing-strip");

    // 6. Near the end the player opens the betting panel for the next race.
    ASSERT_TRUE(playUntil([&] { return races->phase == Races::Phase::PhotoPause; }, T + 2));
    const QString caption = races->photoCaption();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("1st"))) << caption.toStdString();
    EXPECT_TRUE(shownText(item("raceView")).contains(caption)) << "the photo names the winner";
    // The caption points at the horse it names.
    const int barrier = races->photoBarrier();
    ASSERT_TRUE(barrier > 0 && size_t(barrier) <= races->runners.size());
    EXPECT_TRUE(caption.contains(races->runners[size_t(barrier - 1)]->name));
    ASSERT_TRUE(trackItem());
    EXPECT_EQ(trackItem()->photoTarget(),
              RaceTrackItem::RunnerBox(*races, *races->runners[size_t(barrier - 1)], trackItem()->size()));
    play(0.2);
    shot("08-photo-finish");
    ASSERT_TRUE(playUntil([&] { return races->phase == Races::Phase::Racing; }, 2));
    QQuickItem *bet = button(QStringLiteral("Bet"));
    ASSERT_TRUE(bet) << "no Bet button on the race view";
    EXPECT_TRUE(inside(click(centre(bet)), item("raceUIPanelView")));
    ASSERT_TRUE(playUntil([&] { return betting->isVisible() && betting->rows().size() >= 3; }, 2));
    const RacePtr next = betting->currentRace;
    ASSERT_TRUE(next && next != ours);
    EXPECT_EQ(next->status, 2);
    EXPECT_TRUE(betting->closingText().startsWith(QStringLiteral("Betting closes in"))) << betting->closingText().toStdString();
    EXPECT_FALSE(results->isVisible()) << "our race is still running";
    shot("09-betting-open");

    // 7. Our race ends while the panel is open: its results open beneath it.
    ASSERT_TRUE(playUntil([&] { return results->isVisible(); }, T + 10));
    const qint64 resultsAt = Clock::nowMs();
    EXPECT_EQ(results->currentRace, ours);
    EXPECT_TRUE(betting->isVisible());
    QQuickItem *layer = resultsView->parentItem();
    EXPECT_LT(layer->childItems().indexOf(resultsView), layer->childItems().indexOf(bettingView))
        << "the results cover the betting panel";
    shot("10-results-arrive-under-betting");

    // A click at the results' "Losers" tab 100 ms later lands on the betting panel.
    play(0.1);
    QQuickItem *losers = findItem(resultsView, QStringLiteral("losers"));
    ASSERT_TRUE(losers && losers->isVisible());
    taker = click(centre(losers));
    EXPECT_TRUE(inside(taker, bettingView)) << nameOf(taker).toStdString();
    EXPECT_TRUE(betting->isVisible());
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->rightTab(), 0) << "the click went to the results' tab";
    // The player closes the betting panel at the spot of the results' own close button...
    QQuickItem *bettingClose = findItem(bettingView, QStringLiteral("closeButton"));
    QQuickItem *resultsClose = findItem(resultsView, QStringLiteral("closeButton"));
    ASSERT_TRUE(bettingClose && resultsClose);
    EXPECT_EQ(centre(bettingClose), centre(resultsClose)) << "the two close buttons lie on the same spot";
    play(0.1);
    taker = click(centre(bettingClose));
    EXPECT_TRUE(inside(taker, bettingView)) << nameOf(taker).toStdString();
    EXPECT_FALSE(betting->isVisible());
    EXPECT_TRUE(results->isVisible()) << "one click closed both panels";
    // ... with a double click. Its second click, 100 ms on, lands where the results' own close
    // button now is, on results that came up under the pointer at the first.
    play(0.07);
    EXPECT_GT(Clock::nowMs() - resultsAt, Panel::clickGuardMs) << "the results themselves are older than the guard";
    taker = click(centre(resultsClose));
    EXPECT_TRUE(taker && taker->objectName() == QLatin1String("resultsClickGuard")) << nameOf(taker).toStdString();
    EXPECT_TRUE(results->isVisible()) << "the second click of a double click on the betting panel's close closed the results";

    // The results of our race, with our horse among them.
    play(1.5);
    EXPECT_TRUE(results->raceTitle().startsWith(QStringLiteral("Race #%1").arg(ours->shortID)));
    EXPECT_EQ(results->rows().size(), qsizetype(ours->horses.size()));
    bool listed = false;
    for (QObject *row : results->rows())
        listed = listed || static_cast<ResultListItem *>(row)->resultInfo().contains(horseName);
    EXPECT_TRUE(listed) << "our horse is in the final standings";
    shot("11-our-results");
    EXPECT_TRUE(inside(click(centre(resultsClose)), resultsView));
    EXPECT_FALSE(results->isVisible()) << "the results' close button works once they have settled";

    // 8. A boxed trifecta on the next race: the panel works out what it covers.
    bet = button(QStringLiteral("Bet"));
    ASSERT_TRUE(bet);
    click(centre(bet));
    ASSERT_TRUE(playUntil([&] { return betting->isVisible() && betting->rows().size() >= 3; }, 2));
    EXPECT_EQ(betting->currentRace, next);
    QQuickItem *boxedTab = item("betType5");
    ASSERT_TRUE(boxedTab);
    EXPECT_EQ(shownText(boxedTab), QStringLiteral("Boxed Trifecta"));
    click(centre(boxedTab));
    EXPECT_EQ(betting->betType(), int(BettingPanel::BoxedTrifecta));
    QQuickItem *rows = item("betRows");
    ASSERT_TRUE(rows);
    for (int i = 0; i < 3; ++i) {
        click(rows->mapToScene(QPointF(rows->width() / 2, i * (84 + 5) + 42)).toPoint());
        frame();
    }
    std::vector<int> picked;
    for (QObject *o : betting->rows())
        if (static_cast<BetSelectorListItem *>(o)->isOn())
            picked.push_back(static_cast<BetSelectorListItem *>(o)->number());
    ASSERT_EQ(picked, (std::vector<int> {1, 2, 3}));
    click(centre(item("betAmount")));
    for (char c : {'1', '0'})
        QTest::keyClick(view.get(), c);
    settle();
    EXPECT_EQ(betting->total, 60);
    const QString working = shownText(item("betWorking"));
    EXPECT_TRUE(working.startsWith(QStringLiteral("6 combinations \u00d7 $10 = $60"))) << working.toStdString();
    for (const char *combo : {"1-2-3", "1-3-2", "2-1-3", "2-3-1", "3-1-2", "3-2-1"})
        EXPECT_TRUE(working.contains(QLatin1String(combo))) << combo << " missing from " << working.toStdString();
    EXPECT_EQ(shownText(item("betTotal")), QStringLiteral("Total: $60"));
    shot("12-boxed-trifecta");

    const int64_t cash = gm->player->cash;
    QQuickItem *place = item("placeBet");
    ASSERT_TRUE(place && place->isEnabled());
    click(centre(place));
    ASSERT_TRUE(playUntil([&] { return !betting->betSlips().isEmpty(); }, 2)) << "the bet was not taken";
    EXPECT_EQ(gm->player->cash, cash - 60);
    const QString slip = shownText(item("betSlips"));
    EXPECT_TRUE(slip.contains(QStringLiteral("$60 Boxed Trifecta on 1, 2, 3"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("6 combinations \u00d7 $10 = $60\n1-2-3, 1-3-2, 2-1-3, 2-3-1, 3-1-2, 3-2-1")))
        << "the placed slip lists its combinations: " << slip.toStdString();
    frame();
    shot("13-trifecta-placed");

    // 9. The race bet on runs next on the track; once its results have been shown the slip says
    // what it paid, and the results list the bet among the winners or the losers.
    click(centre(findItem(bettingView, QStringLiteral("closeButton"))));
    EXPECT_FALSE(betting->isVisible());
    ASSERT_TRUE(playUntil([&] { return races->race == next && races->phase == Races::Phase::Racing; }, 120))
        << "the race bet on never ran on the track";
    ASSERT_TRUE(playUntil([&] { return results->isVisible() && results->currentRace == next; }, 120));
    play(1);
    const QString myLine = QStringLiteral("event:ViewUser %1\"").arg(gm->player->id);
    const bool won = next->winnerText.contains(myLine);
    EXPECT_TRUE(won || next->loserText.contains(myLine)) << "the settled bet is listed";
    if (!won)
        click(centre(findItem(resultsView, QStringLiteral("losers"))));
    EXPECT_TRUE(shownText(findItem(resultsView, QStringLiteral("betsInfo"))).contains(QStringLiteral("Boxed Trifecta")));
    shot("14-results-of-the-bet");
    click(centre(findItem(resultsView, QStringLiteral("closeButton"))));
    bet = button(QStringLiteral("Bet"), item("raceUIPanelView"));
    ASSERT_TRUE(bet);
    click(centre(bet));
    ASSERT_TRUE(playUntil([&] { return betting->isVisible(); }, 2));
    const QString settled = shownText(item("betSlips"));
    EXPECT_TRUE(settled.contains(QStringLiteral("$60 Boxed Trifecta on 1, 2, 3"))) << settled.toStdString();
    EXPECT_FALSE(settled.contains(QStringLiteral("Pays out when the race has been run"))) << settled.toStdString();
    EXPECT_TRUE(settled.contains(won ? QStringLiteral("Returned $") : QStringLiteral("No return"))) << settled.toStdString();
    shot("15-slip-settled");

    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    if (!dialogs.isEmpty())
        std::printf("dialogs on the way:\n%s\n", qPrintable(dialogs.join('\n')));
}

// Before the race: the player waits in the stables, looks up "My Races", and the notice that the
// horse runs in 30 s comes up over the stables; its button brings the live race, where the
// player's horse carries its tag.
TEST_P(RaceDayRunTest, TheNoticeOverTheStablesBringsTheLiveRace)
{
    Races *races = Races::instance();
    ASSERT_TRUE(playUntil([&] { return races->isVisible() && races->race; }, 10)) << "the race view never opened";
    enterFirstOpenRace();
    ASSERT_TRUE(ours);

    // To the stables, and the list of the player's races from there.
    QQuickItem *stablesButton = button(QStringLiteral("Stables"));
    ASSERT_TRUE(stablesButton);
    click(centre(stablesButton));
    ASSERT_TRUE(playUntil([] { return Stables::instance()->isVisible(); }, 3)) << "the stables did not open";
    dismissAdOffer();
    QQuickItem *myRaces = button(QStringLiteral("My Races"), item("stablesView"));
    ASSERT_TRUE(myRaces) << "no My Races button in the stables";
    click(centre(myRaces));
    MyRacesPanel *list = MyRacesPanel::instance();
    ASSERT_TRUE(playUntil([&] { return list->isVisible() && !list->loading(); }, 3));
    bool listed = false;
    for (QObject *o : list->upcomingRows()) {
        auto *row = static_cast<MyRaceRow *>(o);
        listed = listed || (row->horses().contains(ourHorse) && !row->when().isEmpty());
    }
    EXPECT_TRUE(listed) << "our race is among the races to come";
    EXPECT_TRUE(shownText(item("myRacesView")).contains(ourHorse));
    shot("n1-my-races");
    list->Close();

    // The notice comes up over the stables 30 s before the start.
    QQuickItem *card = item("raceNoticeCard");
    ASSERT_TRUE(card);
    ASSERT_TRUE(playUntil([&] { dismissAdOffer(); return card->isVisible(); }, 240)) << "no notice before our race";
    EXPECT_TRUE(Stables::instance()->isVisible()) << "the notice comes over the stables";
    const QString text = shownText(item("raceNoticeText"));
    const auto m = QRegularExpression(QStringLiteral("^Your horse (.+) runs in (\\d+)\u00a0s$")).match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_EQ(m.captured(1), ourHorse);
    EXPECT_LE(m.captured(2).toInt(), RaceNotice::noticeSeconds);
    EXPECT_NEAR(m.captured(2).toInt(), secondsTo(ours), 1);
    play(1);
    shot("n2-notice-over-stables");

    // Its button: the stables go, the race view shows our race counting down.
    QQuickItem *watch = item("raceNoticeAction");
    ASSERT_TRUE(watch && watch->isVisible());
    EXPECT_EQ(shownText(watch), QStringLiteral("Watch"));
    QQuickItem *taker = click(centre(watch));
    EXPECT_TRUE(inside(taker, item("raceNoticeView"))) << nameOf(taker).toStdString();
    ASSERT_TRUE(playUntil([&] { return races->isVisible() && races->race == ours; }, 3)) << "the notice did not bring the race";
    EXPECT_FALSE(Stables::instance()->isVisible());
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(RaceUIPanel::instance()->runnerList().contains(ourHorse));

    // The race runs, our horse tagged, and no notice over the race it announced.
    ASSERT_TRUE(playUntil([&] { return races->phase == Races::Phase::Racing; }, 40)) << races->phaseName().toStdString();
    ASSERT_TRUE(playUntil([&] { return races->raceClock > 3; }, 10));
    const TrackRunner *mine = ourRunner();
    ASSERT_TRUE(mine);
    EXPECT_TRUE(ownTagOver(*mine)) << "no tag over our horse";
    EXPECT_FALSE(card->isVisible());
    shot("n3-racing");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

static std::string SizeName(const ::testing::TestParamInfo<QSize> &i)
{
    return std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
}

INSTANTIATE_TEST_SUITE_P(Wide, RaceDayRunTest, ::testing::Values(QSize(1280, 720)), SizeName);
// The tall window, whose race view is a band above the chat.
INSTANTIATE_TEST_SUITE_P(Tall, RaceDayRunTest, ::testing::Values(QSize(720, 1280)), SizeName);
