/*
 * Exercises the queued message dialog: layout, buttons and callbacks, the hand-over of awards to a
 * separate card, and the price slider a message can carry. Messages enter through static calls
 * into a queue that outlives any one scene; the dialog shows one at a time, and a button click
 * runs that message's action, closes it and brings up the next. The fixture builds the items a
 * scene would supply and registers them with the dialog singleton, so a test can close and reopen
 * a scene. The last tests check the slider's unit and the comma filter without that fixture.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>

#include <memory>
#include <vector>

#include "support/CoreFixture.h"
#include "model/PlayerData.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/PriceSlider.h"
#include "ui/common/SoundEffectPlayer.h"

using qm::GameMessage;

// Readable failures for text comparisons.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A scene's dialog without QML: a view and a content container holding body and buttons.
class GameMessageTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The award card is each test's own stand-in.
        qm::Navigator::instance()->unregisterPanel("Achievement");
        GameMessage::ResetForTests();
        openScene();
    }
    void TearDown() override
    {
        GameMessage::ResetForTests();
        // Closed sliders are freed by deferred deletion, and with no event loop running here the
        // pending deletions must be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreFixture::TearDown();
    }

    void openScene()
    {
        view = std::make_unique<QQuickItem>();
        content = new QQuickItem(view.get());
        (new QQuickItem(content))->setObjectName("body");
        (new QQuickItem(content))->setObjectName("buttons");
        // The view and content must exist before this call, which ties the dialog singleton to the
        // current scene.
        dialog()->Register(view.get(), content, nullptr);
    }
    void closeScene()
    {
        // Deleting the view also deletes content and its children through the parent chain, so the
        // raw pointer has to be cleared with it.
        view.reset();
        content = nullptr;
    }

    static GameMessage *dialog() { return GameMessage::instance(); }
    static void notice(const QString &body) { GameMessage::AddMessage(body); }
    // The shown body with the no-orphan space turned back into a plain one.
    static QString shown() { return QString(dialog()->body()).replace(QChar(0x00A0), ' '); }

    std::unique_ptr<QQuickItem> view;
    QQuickItem *content = nullptr;
};

TEST_F(GameMessageTest, LayoutFollowsBodyLength)
{
    struct Case
    {
        int length;
        bool forceCentered;
        bool centred;
        int width;
        int font;
    };
    // Both sides of each limit: text under 50 characters is centred, over 100 drops the font from
    // 50 to 40, over 200 widens the box to 900 with font 34, and over 300 drops to font 28. The
    // last row shows that forcing the centring changes the alignment alone.
    const Case cases[] = {
        {49, false, true, 600, 50},  {50, false, false, 600, 50},  {100, false, false, 600, 50},
        {101, false, false, 600, 40}, {200, false, false, 600, 40}, {201, false, false, 900, 34},
        {300, false, false, 900, 34}, {301, false, false, 900, 28}, {301, true, true, 900, 28},
    };
    for (const Case &c : cases) {
        GameMessage::AddMessage(QString(c.length, 'a'), {}, {}, "OK", {}, {}, {}, c.forceCentered);
        SCOPED_TRACE(c.length);
        EXPECT_TRUE(dialog()->isVisible());
        EXPECT_EQ(dialog()->bodyCentered(), c.centred);
        EXPECT_EQ(dialog()->textBoxWidth(), c.width);
        EXPECT_EQ(dialog()->fontSize(), c.font);
        // Closes the message so that the next case is shown at once instead of waiting in the
        // queue.
        dialog()->Button1Click();
    }
}

TEST_F(GameMessageTest, HeaderButtonsAndNoOrphanBody)
{
    GameMessage::AddMessage("Your horse won the race", "Well done", {}, "OK", {}, {}, {});
    EXPECT_TRUE(dialog()->headerShown());
    EXPECT_EQ(dialog()->header(), "Well done");
    // The last space becomes a no-break space, so a wrapped line cannot leave the final word by
    // itself.
    EXPECT_EQ(dialog()->body(), QString("Your horse won the") + QChar(0x00A0) + "race");
    EXPECT_TRUE(dialog()->button1Shown());
    EXPECT_FALSE(dialog()->button2Shown());
    dialog()->Button1Click();

    // The caller gives no labels; the confirm call supplies YES and NO itself.
    GameMessage::AddConfirmMessage("Sure?", {}, {}, {}, {});
    EXPECT_FALSE(dialog()->headerShown());
    EXPECT_EQ(dialog()->button1Text(), "YES");
    EXPECT_EQ(dialog()->button2Text(), "NO");
    EXPECT_TRUE(dialog()->button2Shown());
    dialog()->HideButtons();
    EXPECT_FALSE(dialog()->button1Shown());
    EXPECT_FALSE(dialog()->button2Shown());
}

TEST_F(GameMessageTest, QueuedMessagesShowOneAfterAnotherInOrder)
{
    notice("first");
    notice("second");
    notice("third");
    for (const char *body : {"first", "second", "third"}) {
        EXPECT_TRUE(dialog()->isVisible());
        EXPECT_EQ(shown(), body);
        dialog()->Button1Click();
    }
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_TRUE(GameMessage::messageQueue.empty());

    // A showing message is never replaced, even when someone asks for the next one.
    notice("shown");
    notice("waiting");
    GameMessage::DisplayNextMessage();
    // The request has no effect while a message is open, so "waiting" stays as the one queued
    // entry.
    EXPECT_EQ(shown(), "shown");
    ASSERT_EQ(GameMessage::messageQueue.size(), 1u);
}

TEST_F(GameMessageTest, ButtonActionRunsBeforeCloseAndItsMessageFollows)
{
    std::vector<QString> seen;
    GameMessage::AddConfirmMessage(
        "Sell?", {}, {},
        [&] {
            seen.push_back("yes, dialog " + QString(dialog()->isVisible() ? "open" : "closed"));
            notice("Sold");
        },
        [&] { seen.push_back("no"); });
    // The action adds "Sold" while "Sell?" is still open, so it joins the queue and comes up when
    // this click closes the first dialog.
    dialog()->Button1Click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "yes, dialog open");
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(shown(), "Sold");
    dialog()->Button1Click();

    GameMessage::AddConfirmMessage("Sell?", {}, {}, [&] { seen.push_back("yes"); }, [&] { seen.push_back("no"); });
    dialog()->Button2Click();
    EXPECT_EQ(seen.back(), "no");
    EXPECT_FALSE(dialog()->isVisible());
}

TEST_F(GameMessageTest, InitCallbackRunsOnceShownAndCanAddCashDisplay)
{
    qm::GameManager::instance()->player = std::make_shared<qm::PlayerData>();
    qm::PlayerData::SetSignedIn(qm::GameManager::instance()->player);
    bool visibleInInit = false;
    // The last argument runs inside AddMessage once the dialog is visible. What it switches on
    // belongs to this message alone: the cash display and corner button are gone again when "next"
    // appears.
    GameMessage::AddMessage("Buy?", {}, {}, "YES", {}, "NO", {}, false, [&] {
        visibleInInit = dialog()->isVisible();
        GameMessage::ShowCashDisplay(1);
        GameMessage::ShowCloseButton();
    });
    EXPECT_TRUE(visibleInInit);
    EXPECT_TRUE(dialog()->cashDisplayShown());
    EXPECT_TRUE(dialog()->closeButtonShown());

    int taps = 0;
    // The sound player outlives this test, so the connection is bound to a local object; it is
    // destroyed before the counter that the lambda writes to.
    QObject guard;
    QObject::connect(qm::SoundEffectPlayer::instance(), &qm::SoundEffectPlayer::started, &guard,
                     [&](const QString &clip) { taps += clip == "tap"; });
    notice("next");
    dialog()->ClickClose(); // the corner button dismisses with a tap sound
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(dialog()->cashDisplayShown());
    EXPECT_FALSE(dialog()->closeButtonShown());
    dialog()->Button1Click();
    // Still one: closing through the ordinary button adds no tap sound here.
    EXPECT_EQ(taps, 1);
}

TEST_F(GameMessageTest, CashDisplayModes)
{
    auto player = std::make_shared<qm::PlayerData>();
    player->cash = 1234567;
    player->cash2 = 2500;
    player->tokens = 7;
    qm::GameManager::instance()->player = player;
    qm::PlayerData::SetSignedIn(qm::GameManager::instance()->player);
    notice("balance");
    struct Case
    {
        int mode;
        const char *icon;
        const char *value;
    };
    // Mode 0 shows cash, 1 shows cash2 and 2 shows tokens; 5 stands for a mode outside these and
    // gets the token display. Amounts are shortened to one decimal, so 1234567 reads $1.2M.
    for (const Case &c : {Case{0, "coin", "$1.2M"}, Case{1, "hcCoin", "$2.5K"}, Case{2, "tokens", "7"},
                          Case{5, "tokens", "7"}}) {
        SCOPED_TRACE(c.mode);
        GameMessage::ShowCashDisplay(c.mode);
        EXPECT_EQ(dialog()->cashDisplay()->icon(), c.icon);
        EXPECT_EQ(dialog()->cashDisplay()->value(), c.value);
    }
}

TEST_F(GameMessageTest, AchievementsGoToTheAwardCard)
{
    std::vector<QString> awarded;
    const auto registerCard = [&] {
        qm::Navigator::instance()->registerPanel(
            "Achievement", qm::PanelRoute {[&](const qm::NavArgs &a) { awarded.push_back(a.extra["body"].toString()); }});
    };
    registerCard();

    GameMessage::AddMessage("Groomer", {}, "28");
    GameMessage::AddMessage("You have earned the Pro Racer award", {}, "1");
    GameMessage::AddMessage("Hooray! You have earned the right to race", {}, "1");
    // The second and third messages share icon "1", yet only the second goes to the card: the
    // "Hooray!" text opens the ordinary dialog, so the icon alone does not decide.
    EXPECT_EQ(awarded, (std::vector<QString>{"Groomer", "You have earned the Pro Racer award"}));
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(shown(), "Hooray! You have earned the right to race");
    dialog()->Button1Click();

    // No card yet: the award waits at the back, and ordinary notices behind it still show.
    qm::Navigator::instance()->unregisterPanel("Achievement");
    GameMessage::AddMessage("Trainer", {}, "23");
    EXPECT_FALSE(dialog()->isVisible());
    notice("Your horse is hungry");
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(shown(), "Your horse is hungry");
    dialog()->Button1Click();
    EXPECT_FALSE(dialog()->isVisible());
    // The entry left is "Trainer", which was passed over for the later notice and not lost.
    ASSERT_EQ(GameMessage::messageQueue.size(), 1u);

    registerCard();
    GameMessage::DisplayNextMessage();
    EXPECT_EQ(awarded.back(), "Trainer");
    EXPECT_TRUE(GameMessage::messageQueue.empty());
}

// A card that hands back at once (as when it cannot show) must still get its own message.
TEST_F(GameMessageTest, AwardCardThatClosesAtOnceKeepsTheQueueMoving)
{
    std::vector<QString> awarded;
    qm::Navigator::instance()->registerPanel("Achievement", qm::PanelRoute {[&](const qm::NavArgs &a) {
                                                 // Asks for the next message before reading its own
                                                 // arguments, so the award's data must survive the
                                                 // nested call, which already moves on to another
                                                 // message.
                                                 GameMessage::DisplayNextMessage();
                                                 awarded.push_back(a.extra["body"].toString());
                                             }});
    notice("first");
    GameMessage::AddMessage("Medal", {}, "33");
    notice("after the medal");
    // Closing "first" opens the card for "Medal", and the card's nested request then brings up
    // "after the medal", all within this one click.
    dialog()->Button1Click();
    EXPECT_EQ(awarded, std::vector<QString>{"Medal"});
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(shown(), "after the medal");
}

TEST_F(GameMessageTest, UnfreezeOfferReplacesButtons)
{
    int noPressed = 0;
    // Icon "69" makes the dialog put in its own labels and actions, so "Whatever", "Later" and the
    // counting callback are all ignored.
    GameMessage::AddMessage("Your horse thawed", {}, "69", "Whatever", {}, "Later", [&] { ++noPressed; });
    EXPECT_EQ(dialog()->button1Text(), "Okay!");
    EXPECT_EQ(dialog()->button2Text(), "No Thanks");
    dialog()->Button2Click();
    EXPECT_EQ(noPressed, 0);
    EXPECT_TRUE(http().sent().empty());

    GameMessage::AddMessage("Your horse thawed", {}, "69", "Whatever", {}, {}, {});
    // The second button appears although this call gave no label for it.
    EXPECT_TRUE(dialog()->button2Shown());
    dialog()->Button1Click();
    // Accepting the offer sends the request itself; the caller passed no action for it.
    ASSERT_EQ(http().sent().size(), 1u);
    EXPECT_TRUE(http().sent()[0].url.toString().contains("res-horse.php"));
}

TEST_F(GameMessageTest, QueueEmptyCallbackRunsOnceWhenLastPlainButtonCloses)
{
    int done = 0;
    dialog()->messageQueueEmptyCallback = [&] { ++done; };

    // An empty lambda still counts as an action, so closing this message must not run the
    // queue-empty callback.
    GameMessage::AddMessage("with action", {}, {}, "OK", [] {});
    notice("plain, but another waits");
    notice("last");
    dialog()->Button1Click(); // had its own action
    EXPECT_EQ(done, 0);
    dialog()->Button1Click(); // "last" still waits
    EXPECT_EQ(done, 0);
    dialog()->Button1Click();
    EXPECT_EQ(done, 1);
    // The callback is cleared once it has run, so a later message that empties the queue again
    // does not repeat it.
    EXPECT_FALSE(dialog()->messageQueueEmptyCallback);

    notice("again");
    dialog()->Button1Click();
    EXPECT_EQ(done, 1);

    // An award that cannot be shown yet does not keep sign-in waiting.
    dialog()->messageQueueEmptyCallback = [&] { ++done; };
    GameMessage::AddMessage("Breeder", {}, "29");
    notice("welcome back");
    dialog()->Button1Click();
    // "Breeder" is still queued because no card is registered, but an award that cannot be shown
    // does not count as waiting here.
    EXPECT_EQ(done, 2);
}

TEST_F(GameMessageTest, QueueOutlivesTheScene)
{
    notice("seen in the first scene");
    notice("carried over");
    // The message on display goes with the scene; only the one still queued is carried over.
    closeScene();
    EXPECT_FALSE(GameMessage::DialogExists());
    EXPECT_FALSE(dialog()->isVisible());
    openScene();
    // Registering a new dialog does not show the queue by itself; DisplayNextMessage has to be
    // called.
    EXPECT_FALSE(dialog()->isVisible());
    GameMessage::DisplayNextMessage();
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(shown(), "carried over");
    dialog()->Button1Click();

    // With no dialog at all an ordinary message is dropped.
    closeScene();
    notice("nobody sees this");
    EXPECT_TRUE(GameMessage::messageQueue.empty());
    // The message leaves the queue and becomes the current one even though nothing can display it.
    EXPECT_EQ(GameMessage::currentMsg.body, "nobody sees this");
}

TEST_F(GameMessageTest, SliderIsReadOnYesAndRemovedOnClose)
{
    qm::PriceSlider *slider = nullptr;
    int64_t feeSeen = -1;
    GameMessage::AddConfirmMessage(
        "Stud fee?", {}, {}, [&] { feeSeen = dialog()->sliderValue; }, {},
        [&] { slider = GameMessage::AddSlider(250'000, 5'000'000, "$"); });
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(content->childItems().size(), 3);
    // The slider is placed between the body at index 0 and the buttons at index 2.
    EXPECT_EQ(content->childItems().at(1), slider);
    EXPECT_EQ(slider->parent(), content); // owned, not only shown there
    // The starting value of 250,000 is over 100,000, so the slider counts in thousands: its range
    // of 250,000 to 5,000,000 becomes 250 to 5000.
    EXPECT_EQ(slider->suffix(), "K");
    EXPECT_EQ(slider->minimum(), 250);
    EXPECT_EQ(slider->maximum(), 5000);
    EXPECT_EQ(slider->priceText(), "$250K");
    slider->setValue(1234.7);
    // The fraction is cut off, not rounded: 1234.7 counts as 1,234 thousands.
    EXPECT_EQ(slider->priceText(), "$1,234K");
    dialog()->Button1Click();
    // The slider is read before the YES action runs, so the action finds the chosen price, 1,234 ×
    // 1,000, in sliderValue.
    EXPECT_EQ(feeSeen, 1'234'000);

    notice("next, without slider");
    EXPECT_EQ(content->childItems().size(), 2);
    EXPECT_EQ(dialog()->FindSlider(), nullptr);
    EXPECT_EQ(dialog()->sliderValue, 1'234'000); // kept until a slider is read again
}

TEST_F(GameMessageTest, SliderLeavesOnCloseInASparseDialog)
{
    // A dialog whose content area holds nothing else still removes (and frees) the slider.
    qDeleteAll(content->childItems());
    // A QPointer turns null when its object is destroyed, which lets the test tell a freed slider
    // from one that was only hidden.
    QPointer<qm::PriceSlider> slider;
    GameMessage::AddConfirmMessage("Price?", {}, {}, {}, {}, [&] { slider = GameMessage::AddSlider(1, 50, ""); });
    ASSERT_TRUE(slider);
    ASSERT_EQ(content->childItems().size(), 1);
    dialog()->Button1Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(slider.isNull());
    EXPECT_TRUE(content->childItems().isEmpty());
}

TEST(PriceSliderTest, UnitFollowsStartingValue)
{
    struct Case
    {
        int64_t value;
        int64_t multiplier;
        const char *suffix;
    };
    // The unit steps up only when the starting value exceeds 100,000 of the current unit: 100,000
    // keeps multiplier 1, while 100,001 moves to thousands.
    const Case cases[] = {
        {1, 1, ""},
        {100'000, 1, ""},
        {100'001, 1'000, "K"},
        {100'000'000, 1'000, "K"},
        {100'000'001, 1'000'000, "M"},
        {100'000'000'000, 1'000'000, "M"},
        {100'000'000'001, 1'000'000'000, "B"},
        {100'000'000'000'000, 1'000'000'000, "B"},
        {100'000'000'000'001, 1'000'000'000'000, "T"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        qm::PriceSlider s;
        s.SetupSlider(c.value, c.value, c.value * 3, "$");
        EXPECT_EQ(s.multiplier(), c.multiplier);
        EXPECT_EQ(s.suffix(), c.suffix);
        EXPECT_EQ(s.GetValue() % c.multiplier, 0);
        // Values are whole multiples of the unit, so 100,001 reads back as 100,000, slightly below
        // the requested minimum.
        EXPECT_EQ(s.GetValue(), c.value / c.multiplier * c.multiplier);
    }

    qm::PriceSlider small;
    small.SetupSlider(1, 1, 50, "");
    EXPECT_EQ(small.minimum(), 1);
    EXPECT_EQ(small.maximum(), 50);
    EXPECT_EQ(small.priceText(), "1");
    small.setValue(80); // the view can overshoot; the slider keeps to its range
    EXPECT_EQ(small.GetValue(), 50);
}

TEST(GameMessageFilterTest, CommasComeBack)
{
    EXPECT_EQ(GameMessage::Filter("1&#44;000 dollars&#44; paid"), "1,000 dollars, paid");
    // Without its closing semicolon the code is left as it stands.
    EXPECT_EQ(GameMessage::Filter("&#44"), "&#44");
}

} // namespace
