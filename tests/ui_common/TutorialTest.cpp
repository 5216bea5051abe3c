/*
 * Stages horses, visible panels and dialog flags, asks the tutorial for its next step, and reads
 * the result from the message dialog. Panel visibility comes from the `shown` set, which the
 * callbacks registered with the navigator consult. The tutorial's flags and the dialog's messages
 * are static, so they are reset around each test and the messages again between table rows. Later
 * tests press the dialog's first button and follow its effect to a recorded panel or a sent
 * request.
 */
#include "support/CoreFixture.h"
#include "support/NavRecorder.h"

#include <memory>
#include <set>

#include <QQuickItem>

#include <QSignalSpy>

#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Tutorial.h"

using namespace qm;

// The tutorial looks at which panels show and at the first horse; both are staged here.
class TutorialTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        Tutorial::ResetForTests();
        gm->Start();
        PlayerData::SetSignedIn(gm->player);
        dialogView = std::make_unique<QQuickItem>();
        // The inner item is a child of dialogView, so it is freed along with it and needs no owner
        // here.
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        // Each callback looks its name up in `shown` when it is called, so a test changes what is
        // on screen by assigning the set, without registering again. The name is captured by value
        // because the loop variable is gone by then.
        for (const QString &name : {Tutorial::kStables, Tutorial::kDesigner, Tutorial::kRaceList, Tutorial::kMap,
                                    Tutorial::kRaces, Tutorial::kBetting})
            Navigator::instance()->registerPanel(
                name, PanelRoute {[](const NavArgs &) {}, {}, [this, name] { return shown.count(name) > 0; }});
    }
    // The resets run while dialogView still exists, since members are destroyed only after
    // TearDown.
    void TearDown() override
    {
        Tutorial::ResetForTests();
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    // Horses are appended, so the first one added is the first horse the tutorial sees.
    RunnerPtr addHorse(qint64 id, int colored, int races, int64_t enteredIn)
    {
        auto h = std::make_shared<RunnerData>();
        h->id = id;
        h->colored = colored;
        h->races = races;
        h->enteredIn = enteredIn;
        gm->player->runners.push_back(h);
        return h;
    }
    // Gives the headers in display order. The message on screen lives in currentMsg, outside the
    // queue, so it is put in front, and only while the dialog is visible, or a leftover header
    // would be counted.
    QStringList queuedHeaders() const
    {
        QStringList out;
        if (GameMessage::instance()->isVisible())
            out << GameMessage::currentMsg.header;
        for (const MessageData &m : GameMessage::messageQueue)
            out << m.header;
        return out;
    }
    // The message on screen (the first one queued).
    const MessageData &shownMessage() const { return GameMessage::currentMsg; }
    // The reset is followed by a new registration so that the next message again has a view to
    // show in. Every call adds one more child to dialogView, all freed with it.
    void resetDialog()
    {
        GameMessage::ResetForTests();
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
    }
    std::set<QString> shown;
    std::unique_ptr<QQuickItem> dialogView;
};

// Each row sets the full state, makes a single check and compares both the headers and the five
// flags, so rows don't depend on their order.
TEST_F(TutorialTest, StepTable)
{
    struct Flags
    {
        // d3 to d7 mirror dialog3Shown to dialog7Shown, once as staged and once as expected.
        bool d3 = false, d4 = false, d5 = false, d6 = false, d7 = false;
    };
    struct Case
    {
        const char *what;
        std::set<QString> showing;
        // colored, races and entered go to every horse of the row, while playerRaces is the
        // player's own count. The two race counts differ in "player raced elsewhere": the horse
        // has 0, the player 3, and no first race is offered.
        int horses, colored, races;
        int64_t entered;
        int playerRaces;
        Flags before;
        QStringList queued;
        Flags after;
    };
    const QString S = Tutorial::kStables;
    // Steps that leave their flags alone, such as the welcome, can come up again on a later check.
    // Others mark themselves: "watching races" starts with d3 false and ends with it true, and
    // "race list after c" shows that a set d3 keeps the race list step quiet. "the races" sets d3,
    // d4 and d5 together, while "the map" sets d4 alone.
    const Case cases[] = {
        {"welcome", {S}, 1, 0, 0, 0, 0, {}, {"Welcome to Quellmare"}, {}},
        {"designer open", {S, Tutorial::kDesigner}, 1, 0, 0, 0, 0, {}, {"Naming your horse"}, {}},
        {"two undesigned horses", {S}, 2, 0, 0, 0, 0, {}, {}, {}},
        {"undesigned, not in stables", {Tutorial::kMap}, 1, 0, 0, 0, 0, {}, {}, {}},
        {"first race", {S}, 1, 1, 0, 0, 0, {}, {"Your first race"}, {}},
        {"player raced elsewhere", {S}, 1, 1, 0, 0, 3, {}, {}, {}},
        {"entering races", {S}, 1, 1, 1, 0, 1, {}, {"Entering races"}, {}},
        {"race list", {S, Tutorial::kRaceList}, 1, 1, 1, 0, 1, {}, {"The Race List"}, {}},
        {"race list after c", {Tutorial::kRaceList}, 1, 1, 1, 0, 1, {.d3 = true}, {}, {.d3 = true}},
        {"watching races", {S}, 1, 1, 1, 42, 1, {}, {"Watching races"}, {.d3 = true}},
        {"the map", {Tutorial::kMap}, 1, 1, 0, 42, 0, {}, {"The map"}, {.d4 = true}},
        {"the races", {Tutorial::kRaces}, 1, 1, 0, 42, 0, {}, {"The races"}, {true, true, true, false, false}},
        {"the races seen", {Tutorial::kRaces}, 1, 1, 0, 42, 0, {.d5 = true}, {}, {.d5 = true}},
        {"betting", {Tutorial::kBetting}, 1, 0, 0, 0, 0, {}, {"Betting"}, {.d6 = true}},
        {"where to now", {S}, 1, 1, 2, 0, 2, {.d3 = true}, {"Where to now?"}, {.d3 = true, .d7 = true}},
        {"all done", {S}, 1, 1, 5, 0, 5, {true, true, true, true, true}, {}, {true, true, true, true, true}},
        {"first race then map", {S, Tutorial::kMap}, 1, 1, 0, 0, 0, {}, {"Your first race"}, {}},
    };
    for (const Case &c : cases) {
        // Without this, headers from the previous row would still be counted.
        resetDialog();
        gm->player->runners.clear();
        for (int i = 0; i < c.horses; ++i)
            addHorse(100 + i, c.colored, c.races, c.entered);
        gm->player->races = c.playerRaces;
        shown = c.showing;
        Tutorial::tutorialActive = true;
        Tutorial::dialog3Shown = c.before.d3;
        Tutorial::dialog4Shown = c.before.d4;
        Tutorial::dialog5Shown = c.before.d5;
        Tutorial::dialog6Shown = c.before.d6;
        Tutorial::dialog7Shown = c.before.d7;

        Tutorial::instance()->CheckForStep();

        EXPECT_EQ(queuedHeaders(), c.queued) << c.what;
        EXPECT_EQ(Tutorial::dialog3Shown, c.after.d3) << c.what;
        EXPECT_EQ(Tutorial::dialog4Shown, c.after.d4) << c.what;
        EXPECT_EQ(Tutorial::dialog5Shown, c.after.d5) << c.what;
        EXPECT_EQ(Tutorial::dialog6Shown, c.after.d6) << c.what;
        EXPECT_EQ(Tutorial::dialog7Shown, c.after.d7) << c.what;
    }
}

TEST_F(TutorialTest, InactiveQueuesNothingAndNewbieStartsIt)
{
    // One undesigned horse with the stables open would bring the welcome if the tutorial were
    // active; after the reset it is not.
    addHorse(7, 0, 0, 0);
    shown = {Tutorial::kStables, Tutorial::kBetting};
    Tutorial::instance()->CheckForStep();
    EXPECT_TRUE(queuedHeaders().isEmpty());

    // Both flags start true so that the newbie message can be seen to clear one and leave the
    // other.
    Tutorial::dialog3Shown = Tutorial::dialog6Shown = true;
    gm->HandleGenericMessages(Json::parse(R"({"newbie":"1"})"));
    EXPECT_TRUE(Tutorial::tutorialActive);
    EXPECT_FALSE(Tutorial::dialog3Shown); // re-armed
    EXPECT_TRUE(Tutorial::dialog6Shown);  // kept
}

TEST_F(TutorialTest, RepeatingStepWaitsOnceAndItsButtonOpensTheHorse)
{
    NavRecorder panels;
    panels.add(QStringLiteral("RunnerDetail"));
    const RunnerPtr h = addHorse(7, 0, 0, 0);
    shown = {Tutorial::kStables};
    Tutorial::tutorialActive = true;
    // The welcome sets no flag, so the second check qualifies again; the single header shows that
    // a message already waiting is not queued twice.
    Tutorial::instance()->CheckForStep();
    Tutorial::instance()->CheckForStep(); // the stables refresh checks again
    ASSERT_EQ(queuedHeaders(), QStringList {QStringLiteral("Welcome to Quellmare")});
    const MessageData &m = shownMessage();
    EXPECT_EQ(m.button1Text, QStringLiteral("See My Horse"));
    EXPECT_TRUE(m.button2Text.isEmpty());
    EXPECT_TRUE(m.icon.isEmpty());
    GameMessage::instance()->Button1Click();
    ASSERT_NE(panels.last(QStringLiteral("RunnerDetail")), nullptr);
    // Compares pointers: the panel must receive the player's own horse object, not a copy with the
    // same id.
    EXPECT_EQ(panels.last(QStringLiteral("RunnerDetail"))->args.horse, h);
}

TEST_F(TutorialTest, LetsRaceSendsTheInstantRaceForTheFirstHorse)
{
    addHorse(31, 1, 0, 0);
    shown = {Tutorial::kStables};
    Tutorial::tutorialActive = true;
    Tutorial::instance()->CheckForStep();
    ASSERT_EQ(queuedHeaders(), QStringList {QStringLiteral("Your first race")});
    EXPECT_EQ(shownMessage().button1Text, QStringLiteral("Let's Race"));
    GameMessage::instance()->Button1Click();
    ASSERT_FALSE(http().sent().empty());
    EXPECT_TRUE(http().last().url.toString().contains(QStringLiteral("newbie-race.php?h=31"))) << http().last().url.toString().toStdString();
}

TEST_F(TutorialTest, RacesStepNamesTheProfileButtonWhenItShows)
{
    addHorse(5, 1, 0, 9);
    shown = {Tutorial::kRaces};
    Tutorial::tutorialActive = true;
    Tutorial::instance()->SetRaceProfileButtonShown(true);
    Tutorial::instance()->CheckForStep();
    ASSERT_EQ(queuedHeaders().size(), 1);
    EXPECT_TRUE(shownMessage().body.contains(QStringLiteral("buttons for your profile, race list")));
    resetDialog();
    // The first check marked this step as shown, so without clearing the flag the second check
    // would queue nothing.
    Tutorial::dialog5Shown = false;
    Tutorial::instance()->SetRaceProfileButtonShown(false);
    Tutorial::instance()->CheckForStep();
    ASSERT_EQ(queuedHeaders().size(), 1);
    EXPECT_TRUE(shownMessage().body.contains(QStringLiteral("buttons for chat, race list")));
}
