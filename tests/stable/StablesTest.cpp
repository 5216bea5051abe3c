/*
 * Drives the stables screen with faked HTTP replies and a test clock, then checks its slots,
 * messages and requests. Tests build a reply with stableReply and addHorse, hand it to
 * openStables, and read the outcome from stables, detail, gm or the recorded requests. Tables of
 * cases reset shared state before each round. Time has two separate sources, Clock for the time of
 * day and FrameTicker for tweens, so timed tests may have to move both. The last test covers
 * RowListModel alone, without the fixture.
 */
#include "StableFixture.h"

#include <QSignalSpy>

#include "support/NavRecorder.h"
#include "ui/common/AdOffer.h"
#include "ui/common/RowListModel.h"
#include "ui/common/Tutorial.h"

#include "util/Utils.h"

using namespace qm;

class StablesTest : public StableFixture
{
protected:
    // Keeps slot order, so mid(n) on the result leaves out the first n stalls.
    QStringList overlays()
    {
        QStringList out;
        for (int i = 0; i < stables->slotCount(); ++i)
            out << stables->slotAt(i)->textOverlay();
        return out;
    }
};

// The count is the larger of the size and three, plus one expansion slot while the size is at most
// fourteen. Size 1 gives 3 + 1 = 4, size 14 gives 14 + 1 = 15, and size 15 stays at 15.
TEST_F(StablesTest, SlotCountFollowsStableSizeWithAtLeastThreeAndAnExpansionUpToFourteen)
{
    struct Case
    {
        int size, horses, count;
        QStringList emptyOverlays; // from the first empty slot on
    };
    const Case cases[] = {
        {1, 1, 4, {"Expand Stables", "Expand Stables", "Expand Stables"}},
        {5, 2, 6, {"Buy Horse", "Buy Horse", "Buy Horse", "Expand Stables"}},
        {14, 14, 15, {"Expand Stables"}},
        {15, 15, 15, {}},
        {3, 0, 4, {"Buy Horse", "Buy Horse", "Buy Horse", "Expand Stables"}},
    };
    for (const Case &c : cases) {
        Stables::ResetForTests();
        openStables(stableReply(c.size, c.horses));
        ASSERT_EQ(stables->slotCount(), c.count) << c.size;
        // Occupied stalls come first, so dropping one overlay per horse leaves the empty slots.
        // For size 5 with 2 horses these are three free stalls and the expansion.
        EXPECT_EQ(overlays().mid(c.horses), c.emptyOverlays) << c.size;
        EXPECT_EQ(int(gm->player->runners.size()), c.horses);
        EXPECT_EQ(gm->player->stableSize, c.size);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(stables->slotAt(i)->stableNumber(), QString::number(i + 1));
    }
    EXPECT_TRUE(stables->isVisible());
}

// In these cases portrait and overlay exclude each other: a horse at home shows its picture, one
// that is away, on offer or unborn shows a text instead.
TEST_F(StablesTest, SlotShowsTheHorsesStateAndMarksItsRace)
{
    struct Case
    {
        const char *what;
        Fields fields;
        QString name;
        QString overlay; // a prefix when it ends with a space
        bool portrait;
    };
    const Case cases[] = {
        {"in the stable", {}, "Horse 100", "", true},
        {"unnamed", {{"colored", "0"}}, "Unnamed", "", true},
        {"entered, short id", {{"rid", "777"}, {"srid", "123"}}, "Horse 100", "Entered in\nrace #123", false},
        {"entered, no short id", {{"rid", "778"}}, "Horse 100", "Entered in\nrace", false},
        {"out for stud", {{"stud", "1"}}, "Horse 100", "Out For Stud", false},
        {"private stud", {{"stud", "2"}}, "Horse 100", "Out For Private Stud", false},
        {"for sale", {{"stud", "3"}}, "Horse 100", "For Sale", false},
        {"unborn foal", {{"age", "0"}, {"studfarm", "90"}}, "Reserved", "Newborn in ", false},
        {"at the stud farm", {{"age", "4"}, {"studfarm", "30"}}, "Horse 100", "Returns in ", false},
    };
    for (const Case &c : cases) {
        Stables::ResetForTests();
        // The same horse id comes back in every case with other fields, so cached horses and races
        // are dropped to keep the cases apart.
        RunnerData::ResetCacheForTests();
        RaceData::ResetCacheForTests();
        Json reply = stableReply(3, 0);
        addHorse(reply, "myh0", 100, c.fields);
        openStables(reply);
        const StableListItem *slot = stables->slotAt(0);
        EXPECT_EQ(slot->horseName(), c.name) << c.what;
        if (c.overlay.endsWith(' '))
            EXPECT_TRUE(slot->textOverlay().startsWith(c.overlay)) << c.what << ": " << slot->textOverlay().toStdString();
        else
            EXPECT_EQ(slot->textOverlay(), c.overlay) << c.what;
        EXPECT_EQ(slot->portraitShown(), c.portrait) << c.what;
    }
    // The race of an entered horse learns that the player has a horse in it.
    Stables::ResetForTests();
    Json reply = stableReply(3, 0);
    addHorse(reply, "myh0", 100, {{"rid", "777"}, {"feed", "0"}});
    openStables(reply);
    // hasHorse holds the id of the horse, not a plain flag. The cache must hand out the same race
    // object that the stables marked while reading the reply.
    EXPECT_EQ(RaceData::GetCachedCreate(777)->hasHorse, 100);
    EXPECT_FALSE(stables->slotAt(0)->bucketReady());
    EXPECT_TRUE(stables->slotAt(0)->hatReady());
}

// Slot 0 holds a horse, slot 1 an unborn foal, slots 2 and 3 are empty, and slot 4 is the
// expansion. The kind of slot decides what a tap does.
TEST_F(StablesTest, TappingSlots)
{
    NavRecorder panels;
    panels.add("MarketPanel");
    Json reply = stableReply(4, 0);
    addHorse(reply, "myh0", 100);
    addHorse(reply, "myh1", 101, {{"age", "0"}, {"studfarm", "60"}});
    openStables(reply);

    stables->slotAt(1)->ClickStable(); // an unborn foal ignores taps
    EXPECT_FALSE(detail->isVisible());
    stables->slotAt(0)->ClickStable();
    ASSERT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->runner, gm->player->runners[0]);

    stables->slotAt(2)->ClickStable(); // empty stall inside the stable: the market
    EXPECT_EQ(panels.count("MarketPanel"), 1);
    EXPECT_EQ(messageCount(), 0);
    stables->slotAt(4)->ClickStable(); // past the stable: the expansion offer
    EXPECT_EQ(shownMessage().body, "Expand your stables for $40,000");
    EXPECT_EQ(shownMessage().header, "Are You Sure?");
    EXPECT_TRUE(GameMessage::instance()->cashDisplayShown());
}

// openStables accounts for the first request for the horses. Declining sends nothing, success 0
// leaves that count at one, and only success 1 adds a second load.
TEST_F(StablesTest, ExpansionReloadsOnlyOnSuccess)
{
    openStables(stableReply(3, 1));
    stables->ClickExpandStables();
    pressNo();
    EXPECT_EQ(sentCount("expand-stables.php"), 0);
    stables->ClickExpandStables();
    pressYes();
    ASSERT_EQ(sentCount("expand-stables.php"), 1);
    http().replyMatching("expand-stables.php", R"({"success":"0"})");
    EXPECT_EQ(sentCount("get-stable-horses.php"), 1);

    stables->ClickExpandStables();
    pressYes();
    http().replyMatching("expand-stables.php", R"({"success":"1"})");
    EXPECT_EQ(sentCount("get-stable-horses.php"), 2);
}

TEST_F(StablesTest, IdenticalRepliesDrawOnceButMoveTheRefreshTime)
{
    const Json reply = stableReply(3, 2);
    openStables(reply);
    EXPECT_EQ(stables->drawCount(), 1);
    const int first = stables->lastRefresh;
    Clock::advanceMs(5000);
    openStables(reply);
    EXPECT_EQ(stables->drawCount(), 1);
    // lastRefresh counts seconds, so 5000 ms on the clock move it by 5 although nothing is
    // redrawn.
    EXPECT_EQ(stables->lastRefresh, first + 5);
    // Closing forgets the last reply, so the next one is drawn again.
    stables->Close();
    openStables(reply);
    EXPECT_EQ(stables->drawCount(), 2);
}

// The check at the end of each tween reloads once a minute has passed since the last load. Seven
// rounds make 56 seconds and send nothing; the eighth makes 64 and reloads.
TEST_F(StablesTest, RefreshCycleChecksEveryEightSecondsAndReloadsAfterAMinute)
{
    openStables(stableReply(3, 1));
    ASSERT_TRUE(Tweens::instance().isRunning(Stables::kRefreshTween));
    const int requests = sentCount("get-stable-horses.php");
    for (int i = 0; i < 7; ++i) { // 56 seconds: no reload yet
        // The clock moves before the frames, because the check runs inside advance and must see
        // the new time. A step of 8.01 seconds lands just past the end of the tween.
        Clock::advanceMs(8000);
        FrameTicker::instance().advance(8.01);
    }
    EXPECT_EQ(sentCount("get-stable-horses.php"), requests);
    Clock::advanceMs(8000);
    FrameTicker::instance().advance(8.01);
    EXPECT_EQ(sentCount("get-stable-horses.php"), requests + 1);
    EXPECT_TRUE(Tweens::instance().isRunning(Stables::kRefreshTween));

    // Closing stops the cycle.
    stables->Close();
    EXPECT_FALSE(Tweens::instance().isRunning(Stables::kRefreshTween));
    Clock::advanceMs(120000);
    FrameTicker::instance().advance(9);
    EXPECT_EQ(sentCount("get-stable-horses.php"), requests + 1);
}

// The view type is 2 while the request is out, 1 once the owner's stable has arrived, and 0 again
// after leaving.
TEST_F(StablesTest, VisitingShowsOnlyTheOwnersHorsesAndNoEmptyStallActions)
{
    NavRecorder panels;
    panels.add("MarketPanel");
    stables->GetFriendsStables(42, "FriendsList");
    EXPECT_TRUE(lastUrl().contains("get-stable-horses.php?u=42"));
    EXPECT_EQ(stables->stableViewType(), 2);
    EXPECT_FALSE(stables->ownView());
    Json reply = stableReply(3, 1, {{"friends", "1"}, {"stablename", "Robin"}});
    http().replyMatching("get-stable-horses.php", body(reply));
    EXPECT_EQ(stables->stableViewType(), 1);
    EXPECT_EQ(stables->playerName(), "Robin");
    EXPECT_FALSE(gm->player->runners[0]->mine);
    EXPECT_EQ(stables->slotAt(1)->textOverlay(), "");
    stables->slotAt(1)->ClickStable();
    // In the own view, index 3 of a three-stall stable would be the expansion offer; here it must
    // raise no message.
    stables->slotAt(3)->ClickStable();
    EXPECT_EQ(panels.count("MarketPanel"), 0);
    EXPECT_EQ(messageCount(), 0);

    // Back returns to the map and, from the friend list, reopens it.
    panels.add("FriendList");
    bool closed = false;
    // This route passes through to the real Init and Close and notes the closing, which shows that
    // Back leaves through the Navigator. The origin given above is FriendsList, while the panel
    // that reopens is registered as FriendList.
    Navigator::instance()->registerPanel(
        "Stables", PanelRoute {[&](const NavArgs &) { stables->Init(); }, [&] { closed = true, stables->Close(); },
                               [&] { return stables->isVisible(); }});
    stables->Back();
    EXPECT_TRUE(MapPanel::instance()->isVisible());
    EXPECT_TRUE(closed);
    EXPECT_EQ(panels.count("FriendList"), 1);
    EXPECT_EQ(stables->stableViewType(), 0);
}

TEST_F(StablesTest, BackInTheOwnViewClosesTheTopmostPanelThenSignsOut)
{
    openStables(stableReply(3, 1));
    stables->ClickStable(0);
    trainers->Init();
    stables->Back();
    EXPECT_FALSE(trainers->isVisible());
    EXPECT_TRUE(detail->isVisible());
    stables->Back();
    EXPECT_FALSE(detail->isVisible());
    // Nothing left to close: it asks first; no keeps the player here, yes signs out.
    const QString scene = gm->scene();
    stables->Back();
    EXPECT_EQ(gm->scene(), scene);
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    EXPECT_EQ(GameMessage::currentMsg.body, "Do you want to sign out?");
    stables->Back(); // a second back while it asks queues nothing more
    GameMessage::instance()->KeyEscape();
    // One Escape must be enough; a second queued question would still be showing here.
    EXPECT_FALSE(GameMessage::instance()->isVisible());
    EXPECT_EQ(gm->scene(), scene);
    stables->Back();
    GameMessage::instance()->KeyEnter();
    EXPECT_EQ(gm->scene(), "Auth");
}

// The horse keys have gaps on purpose: myh1 has id 0 and myh2 an id that is no number. Both are
// left out, and reading goes on to myh3, which becomes the second runner.
TEST_F(StablesTest, ReplyReadingSkipsBadEntriesAndRemindsOfTeamInvitesOnce)
{
    int tutorial = 0, advert = 0;
    // The signals come from singletons that outlive the test, while the lambdas write to locals.
    // Declared after the counters, guard is destroyed before them and takes the connections with
    // it.
    QObject guard;
    QObject::connect(Tutorial::instance(), &Tutorial::stepChecked, &guard, [&] { ++tutorial; });
    QObject::connect(AdOffer::instance(), &AdOffer::eligibilityChecked, &guard, [&] { ++advert; });
    NavRecorder panels;
    panels.add("TeamAdminPanel");
    // Colours arrive as decimal RGB numbers: 255 is 0x0000ff, blue, 16711680 is 0xff0000, red, and
    // 65280 is 0x00ff00, green.
    Json reply = stableReply(3, 0, {{"invpend", "1"}, {"brushType", "2"}, {"pattern", "3"}, {"scol1", "255"},
                                     {"scol3", "16711680"}, {"scol4", "65280"}});
    addHorse(reply, "myh0", 100);
    reply.set("myh1id", Json("0"));
    reply.set("myh2id", Json("x"));
    addHorse(reply, "myh3", 103);
    openStables(reply);
    ASSERT_EQ(gm->player->runners.size(), 2u);
    EXPECT_EQ(gm->player->runners[1]->id, 103);
    EXPECT_EQ(gm->player->brushType, 2);
    EXPECT_EQ(tutorial, 1);
    EXPECT_EQ(advert, 1);
    ASSERT_EQ(messageCount(), 1);
    EXPECT_EQ(shownMessage().header, "Team Racing");
    EXPECT_EQ(shownMessage().body, "You have a racing team invite, want to look at it now?");
    pressYes();
    EXPECT_EQ(panels.count("TeamAdminPanel"), 1);
    // Painted with banner 3 in the reply's colours; door panel in scol1.
    const StableListItem *slot = stables->slotAt(0);
    EXPECT_TRUE(slot->paintsShown());
    EXPECT_EQ(slot->bannerSprite(), 3);
    EXPECT_EQ(slot->doorColor(), QColor(0, 0, 255));
    EXPECT_EQ(slot->bannerColor1(), QColor(255, 0, 0));
    // Row 0 of this image holds shades of both banner colours: pixels 1 and 4 are red at 70
    // percent and in full, pixels 7 and 8 green at 90 percent and in full.
    const QImage pal = StableListItem::bannerMaterial;
    EXPECT_EQ(pal.pixel(1, 0), Utils::ColorPercent(QColor(255, 0, 0), 0.7f).rgb());
    EXPECT_EQ(pal.pixel(4, 0), QColor(255, 0, 0).rgb());
    EXPECT_EQ(pal.pixel(7, 0), Utils::ColorPercent(QColor(0, 255, 0), 0.9f).rgb());
    EXPECT_EQ(pal.pixel(8, 0), QColor(0, 255, 0).rgb());

    // A changed reply with the invite again: no second reminder in this run.
    reply.set("stablesize", Json("4"));
    // The size has to change, because a reply equal to the last one is not drawn again and would
    // prove nothing about the invite.
    openStables(reply);
    EXPECT_EQ(messageCount(), 0);

    // No horses at all and no paint.
    Json empty = Json::object();
    empty.set("stablesize", Json("3"));
    openStables(empty);
    EXPECT_TRUE(gm->player->runners.empty());
    EXPECT_EQ(stables->slotCount(), 4);
    EXPECT_FALSE(stables->slotAt(0)->paintsShown());
}

// Positions run from 0 to 1 over the part of the row that does not fit, 3000 - 1000 = 2000, so a
// page of 1000 moves by 0.5.
TEST_F(StablesTest, PagingSnapsToTheEnds)
{
    openStables(stableReply(10, 3));
    stables->SetScrollGeometry(3000, 1000); // one page is half the range
    FrameTicker::instance().advance(0.02);  // the scroll is restored a frame later
    EXPECT_FALSE(stables->leftArrowShown());
    EXPECT_TRUE(stables->rightArrowShown());
    stables->clickRightArrow();
    EXPECT_DOUBLE_EQ(stables->scrollPosition(), 0.5);
    EXPECT_TRUE(stables->leftArrowShown());
    // A full page on from 0.995 would reach 1.495, and one back from 0.005 would reach -0.495, so
    // both must be held at the ends.
    stables->setScrollPosition(0.995);
    stables->clickRightArrow();
    EXPECT_DOUBLE_EQ(stables->scrollPosition(), 1.0);
    EXPECT_FALSE(stables->rightArrowShown());
    stables->setScrollPosition(0.005);
    stables->clickLeftArrow();
    EXPECT_DOUBLE_EQ(stables->scrollPosition(), 0.0);
    // A row that fits the screen offers no paging.
    stables->SetScrollGeometry(800, 1000);
    stables->clickRightArrow();
    EXPECT_DOUBLE_EQ(stables->scrollPosition(), 0.0);
    EXPECT_FALSE(stables->rightArrowShown());
}

// The second reply has one more horse, so it is redrawn; an identical one would test nothing. The
// position is checked a frame later, when the restoring has run.
TEST_F(StablesTest, RedrawKeepsTheScrollPosition)
{
    openStables(stableReply(10, 3));
    stables->SetScrollGeometry(3000, 1000);
    stables->setScrollPosition(0.7);
    openStables(stableReply(10, 4));
    FrameTicker::instance().advance(0.02);
    EXPECT_DOUBLE_EQ(stables->scrollPosition(), 0.7);
}

TEST_F(StablesTest, RepaintPutsTheBannerOnTheFirstStallOnly)
{
    openStables(stableReply(3, 1));
    stables->RepaintStables(4, 0x112233, 0x445566, 0xff0000, 0x00ff00);
    EXPECT_EQ(stables->slotAt(0)->bannerSprite(), 4);
    EXPECT_EQ(stables->slotAt(1)->doorColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(stables->slotAt(1)->crossColor(), QColor(0x44, 0x55, 0x66));
    // An index outside the sprites falls back to 0. Giving 0 directly, as the next call does,
    // leaves the stall without paint.
    stables->RepaintStables(StableListItem::kBannerSprites, 1, 2, 3, 4); // no such sprite
    EXPECT_EQ(stables->slotAt(0)->bannerSprite(), 0);
    stables->RepaintStables(0, 1, 2, 3, 4);
    EXPECT_FALSE(stables->slotAt(0)->paintsShown());
}

// The success reply to a feed updates the one slot in place, so the slot object, and whatever is
// bound to it, stays the same.
TEST_F(StablesTest, AFedHorseShowsInItsStallWithoutARefresh)
{
    openStables(stableReply(3, 2));
    StableListItem *fed = stables->slotAt(0);
    ASSERT_TRUE(fed->bucketReady());
    RowListModel *model = stables->slotModel();
    ASSERT_EQ(model->count(), 4); // three stalls and the expansion
    EXPECT_EQ(model->at(0), fed);
    QSignalSpy rowChanged(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    stables->ClickStable(0);
    detail->Feed();
    ASSERT_EQ(1, http().replyMatching("feed-horse.php", R"({"success":"1"})"));
    EXPECT_FALSE(fed->bucketReady());
    EXPECT_TRUE(stables->slotAt(1)->bucketReady());
    // Only that stall's row is announced; the list is not rebuilt.
    ASSERT_EQ(rowChanged.count(), 1);
    EXPECT_EQ(rowChanged.at(0).at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(stables->slotAt(0), fed);

    // A refused feed changes nothing.
    stables->ClickStable(1);
    detail->Feed();
    ASSERT_EQ(1, http().replyMatching("feed-horse.php", R"({"message":"Not hungry."})"));
    EXPECT_TRUE(stables->slotAt(1)->bucketReady());
    EXPECT_EQ(rowChanged.count(), 1);
}

// SetRows compares the new list with the current one and resets the model only if they differ;
// countChanged is sent only if the number of rows changes. Views are thus not rebuilt without
// need.
TEST(RowListModel, ResetsOnlyForANewListAndAnnouncesSingleRows)
{
    QObject a, b, c;
    RowListModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy count(&model, &RowListModel::countChanged);
    model.SetRows({&a, &b});
    model.SetRows({&a, &b}); // the same rows: nothing to tell
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1), RowListModel::RowRole).value<QObject *>(), &b);
    EXPECT_EQ(model.roleNames().value(RowListModel::RowRole), "modelData");

    model.RowChanged(&b);
    model.RowChanged(&c); // not a row
    // Row 5 does not exist in a list of two, so like the foreign object it is ignored without a
    // signal.
    model.RowChanged(5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);

    model.SetRows({&c, &a});
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(count.count(), 1); // still two rows
    model.Clear();
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.at(0), nullptr);
}
