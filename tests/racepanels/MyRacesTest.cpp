/*
 * Checks the player's own entries: the list of races to come and races run, and the notice shown
 * shortly before a start. The tests hand in my-races answers, through the HTTP fake or straight to
 * GotMyRaces, and move the clock by hand to follow the countdowns. The notice also depends on the
 * race view, since a race watched live there needs none, while Watch and Replay close the panels
 * that cover that view. List, notice and race view are singletons, so the first two are reset
 * before and after each test.
 */
#include "RacePanelFixture.h"
#include "race/MyRacesPanel.h"
#include "race/RaceNotice.h"

using namespace qm;

namespace {

// One race of the my-races answer under "r" + n: summary keys, its country and the player's horse.
void addMine(Json &j, int n, qint64 id, int status, int toStart, qint64 country,
    const std::string &countryName, const std::string &horse, int place = 0, qint64 prize = 0, int field = 10)
{
    // The prefix lets several races share one flat object: n = 1 writes r1raceid, r1e0name and so
    // on.
    const std::string p = "r" + std::to_string(n);
    // Numbers go in as strings. The time to the race is in seconds and turns negative once it has
    // been run; a place of 0 means no result yet.
    const Fields f = {{"raceid", std::to_string(id)}, {"sraceid", std::to_string(id)},
        {"trackname", "Fenmoor"}, {"racelength", "1600"}, {"horses", std::to_string(field)},
        {"trackcondition", "2"}, {"status", std::to_string(status)}, {"spec1", "1"}, {"spec2", "0"},
        {"prize1", "5000"}, {"prize2", "2000"}, {"prize3", "1000"}, {"timetorace", std::to_string(toStart)},
        {"countryid", std::to_string(country)}, {"countryname", countryName}, {"e0id", "41"},
        {"e0name", horse}, {"e0place", std::to_string(place)}, {"e0prize", std::to_string(prize)}};
    for (const auto &[k, v] : f)
        j.set(p + k, Json(v));
}

// Gives null for an index past the end or a row of another type. The tests use the result
// unchecked, so they assert the size of the list first.
MyRaceRow *row(const QList<QObject *> &rows, int i)
{
    return i < rows.size() ? qobject_cast<MyRaceRow *>(rows.at(i)) : nullptr;
}

} // namespace

class MyRacesTest : public RacePanelFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and, in TearDown, taken down last, so both resets run
        // while it is in place.
        RacePanelFixture::SetUp();
        MyRacesPanel::instance()->ResetForTests();
        RaceNotice::instance()->ResetForTests();
    }
    void TearDown() override
    {
        MyRacesPanel::instance()->ResetForTests();
        RaceNotice::instance()->ResetForTests();
        RacePanelFixture::TearDown();
    }
    // Moves the clock in one jump and then checks once, so tick(44) is a single check 44 seconds
    // later, not 44 checks.
    static void tick(int seconds)
    {
        Clock::advanceMs(qint64(seconds) * 1000);
        RaceNotice::instance()->CheckDue();
    }
};

TEST_F(MyRacesTest, GroupsRacesToComeAndResultsWithLiveCountdowns)
{
    MyRacesPanel *panel = MyRacesPanel::instance();
    // Opening by name is enough to show the panel and send its request.
    Navigator::instance()->open(QStringLiteral("MyRaces"));
    ASSERT_TRUE(panel->isVisible());
    ASSERT_EQ(sentCount("get-my-races.php"), 1);
    EXPECT_TRUE(panel->loading());

    Json j = Json::object();
    // Country 3 is where the player is in these tests, and 8 is abroad. The four entries cover
    // both countries for races to come and races run.
    addMine(j, 0, 9101, 2, 95, 3, "Lowmarsh", "Copper Kettle");
    addMine(j, 1, 9202, 1, 3725, 8, "Farland", "Ashfoot");
    addMine(j, 2, 8999, 4, -600, 3, "Lowmarsh", "Brass Bell", 2, 2000);
    addMine(j, 3, 8998, 4, -7300, 8, "Farland", "Ashfoot", 7, 0, 9);
    http().replyMatching("get-my-races.php", body(j));

    EXPECT_FALSE(panel->loading());
    EXPECT_EQ(panel->emptyText(), QString());
    ASSERT_EQ(panel->upcomingRows().size(), 2);
    ASSERT_EQ(panel->finishedRows().size(), 2);
    MyRaceRow *soon = row(panel->upcomingRows(), 0), *abroad = row(panel->upcomingRows(), 1);
    EXPECT_EQ(soon->title(), QStringLiteral("Race #101 - Open"));
    EXPECT_EQ(soon->horses(), QStringLiteral("Copper Kettle"));
    EXPECT_TRUE(soon->here());
    EXPECT_EQ(soon->where(), QStringLiteral("Lowmarsh"));
    EXPECT_EQ(soon->when(), QStringLiteral("Starts in 1:35"));
    EXPECT_FALSE(abroad->here());
    EXPECT_TRUE(abroad->where().startsWith(QStringLiteral("Farland (travel there")));
    // 3725 s is 1 h, 2 min and 5 s; at this distance the seconds are dropped.
    EXPECT_EQ(abroad->when(), QStringLiteral("Starts in 1 h 2 min"));

    MyRaceRow *second = row(panel->finishedRows(), 0), *seventh = row(panel->finishedRows(), 1);
    // The prize is named only when there is one: the seventh place below has 0 and shows the place
    // alone. Only a first place counts as won.
    EXPECT_EQ(second->result(), QStringLiteral("2nd of 10, won $2,000"));
    EXPECT_EQ(second->when(), QStringLiteral("Run 10 min ago"));
    EXPECT_FALSE(second->won());
    EXPECT_EQ(seventh->result(), QStringLiteral("7th of 9"));
    // 7300 s is 2 h and 100 s, and the rest is dropped.
    EXPECT_EQ(seventh->when(), QStringLiteral("Run 2 h ago"));

    // The countdown follows the clock, down to the start.
    Clock::advanceMs(40'000);
    // The clock does not update the rows by itself; this call rewrites them. 95 - 40 leaves 55 s,
    // and below a minute the text changes from 1:35 style to plain seconds.
    panel->UpdateCountdowns();
    EXPECT_EQ(soon->when(), QStringLiteral("Starts in 55 s"));
    Clock::advanceMs(55'000);
    panel->UpdateCountdowns();
    EXPECT_EQ(soon->when(), QStringLiteral("Running now"));
    // ... and the list asks again for the result while the race is under way.
    Clock::advanceMs(MyRacesPanel::runningRefreshMs);
    panel->UpdateCountdowns();
    // The count includes the request made on opening, so the refresh added one.
    EXPECT_EQ(sentCount("get-my-races.php"), 2);
}

TEST_F(MyRacesTest, SaysSoWhenNoHorseIsEnteredOrTheListFails)
{
    MyRacesPanel *panel = MyRacesPanel::instance();
    panel->Init();
    // An answer without any race keys is a valid empty list, with a text of its own apart from the
    // one for a failed request.
    http().replyMatching("get-my-races.php", body(Json::object()));
    EXPECT_EQ(panel->emptyText(), MyRacesPanel::noEntriesText);
    EXPECT_TRUE(panel->upcomingRows().isEmpty());
    EXPECT_TRUE(panel->finishedRows().isEmpty());

    // The way on from the empty list is the race list.
    panel->OpenRaceList();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(RaceList::instance()->isVisible());

    panel->Init();
    EXPECT_EQ(panel->emptyText(), QString()) << "loading again";
    // Fails the request that Init has just sent, which is the last in the log.
    http().replyNetworkError(http().sent().size() - 1);
    EXPECT_EQ(panel->emptyText(), MyRacesPanel::failedText);

    // A broken entry is skipped, not shown half read.
    panel->Init();
    Json j = Json::object();
    // The broken entry comes first, so reading has to go on past it to reach r1.
    j.set("r0raceid", Json("oops"));
    addMine(j, 1, 9101, 2, 95, 3, "Lowmarsh", "Copper Kettle");
    http().replyMatching("get-my-races.php", body(j));
    EXPECT_EQ(panel->emptyText(), QString());
    ASSERT_EQ(panel->upcomingRows().size(), 1);
    EXPECT_EQ(row(panel->upcomingRows(), 0)->entry().race->raceID, 9101);
}

TEST_F(MyRacesTest, ReplayPlaysTheRunRaceOnTheTrack)
{
    MyRacesPanel *panel = MyRacesPanel::instance();
    // Shown so that the test can tell whether the replay closes what lies over the track.
    Stables::instance()->show();
    panel->Init();
    Json j = Json::object();
    addMine(j, 0, 8999, 4, -600, 3, "Lowmarsh", "Brass Bell", 1, 5000, 3);
    http().replyMatching("get-my-races.php", body(j));
    ASSERT_EQ(panel->finishedRows().size(), 1);
    EXPECT_TRUE(row(panel->finishedRows(), 0)->won());

    // The list holds only a summary, so the replay first fetches the full race and starts when
    // that answer is in.
    panel->Replay(0);
    ASSERT_EQ(sentCount("get-race.php?r=8999"), 1);
    Json card = Json::object();
    // One value for each of the three runners gives the order in which they finish.
    addRace(card, "r0", 8999, 4, 3,
        {{"quin", "4.5"}, {"tri", "12.0"}, {"winnerstext", ""}, {"loserstext", ""}}, {1.0, 2.0, 3.0});
    http().replyMatching("get-race.php", body(card));

    Races *view = Races::instance();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(Stables::instance()->isVisible());
    EXPECT_TRUE(view->isReplaying());
    ASSERT_TRUE(view->race);
    EXPECT_EQ(view->race->raceID, 8999);
    EXPECT_EQ(sentCount("get-next-race.php"), 1) << "the live cycle goes on behind the replay";
}

TEST_F(MyRacesTest, NoticeComesOnceThirtySecondsBeforeARaceHere)
{
    RaceNotice *notice = RaceNotice::instance();
    Stables::instance()->show();
    Json j = Json::object();
    addMine(j, 0, 9101, 2, 75, 3, "Lowmarsh", "Copper Kettle");
    notice->GotMyRaces(j);
    EXPECT_FALSE(notice->isVisible());

    // 75 - 44 = 31 s is one second too early; the next tick reaches 30, where the notice comes.
    tick(44);
    EXPECT_FALSE(notice->isVisible()) << "31 s before the start";
    tick(1);
    ASSERT_TRUE(notice->isVisible());
    // A non-breaking space keeps the number and its unit on one line.
    EXPECT_EQ(notice->text(), QStringLiteral("Your horse Copper Kettle runs in 30\u00a0s"));
    EXPECT_EQ(notice->actionText(), QStringLiteral("Watch"));
    tick(1);
    EXPECT_EQ(notice->text(), QStringLiteral("Your horse Copper Kettle runs in 29\u00a0s"));

    // Closed, it stays closed, also when the list is read again.
    notice->Dismiss();
    tick(1);
    notice->GotMyRaces(j);
    tick(1);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(MyRacesTest, WatchClosesWhatCoversTheRaceViewAndFetchesTheLiveRace)
{
    RaceNotice *notice = RaceNotice::instance();
    Stables::instance()->show();
    RaceList::instance()->show();
    Json j = Json::object();
    // With 30 s left the race is already due, so GotMyRaces shows the notice without a tick.
    addMine(j, 0, 9101, 2, 30, 3, "Lowmarsh", "Copper Kettle");
    notice->GotMyRaces(j);
    ASSERT_TRUE(notice->isVisible());

    // Both panels are closed first, then the race view asks for the live race; it shows once that
    // answer arrives.
    notice->Act();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(Stables::instance()->isVisible());
    EXPECT_FALSE(RaceList::instance()->isVisible());
    ASSERT_EQ(sentCount("get-next-race.php"), 1);
    Json live = Json::object();
    // The prefix is empty because this answer carries a single race with its keys unnumbered.
    addRace(live, "", 9101, 2, 3, {{"timetorace", "29"}});
    http().replyMatching("get-next-race.php", body(live));
    EXPECT_TRUE(Races::instance()->isVisible());
    EXPECT_TRUE(RaceNotice::ShowsLive(9101));
}

TEST_F(MyRacesTest, NoticeAbroadNamesTheCountryAndOpensTheList)
{
    RaceNotice *notice = RaceNotice::instance();
    Json j = Json::object();
    addMine(j, 0, 9202, 2, 20, 8, "Farland", "A Horse With A Very Long Name Indeed");
    notice->GotMyRaces(j);
    ASSERT_TRUE(notice->isVisible()) << "learnt late, it still says so";
    // A name this long is left out to keep the text short, while the shorter Ashfoot is named in a
    // later test. The country is added because the race is not here.
    EXPECT_EQ(notice->text(), QStringLiteral("Your horse runs in 20\u00a0s in Farland"));
    EXPECT_EQ(notice->actionText(), QStringLiteral("My Races"));

    notice->Act();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(MyRacesPanel::instance()->isVisible());
    EXPECT_EQ(sentCount("get-next-race.php"), 0) << "another country's race is not for the race view";
}

TEST_F(MyRacesTest, NoNoticeWhileTheRaceViewShowsThatRaceLive)
{
    Json live = Json::object();
    addRace(live, "", 9101, 2, 3, {{"timetorace", "60"}});
    Races::instance()->InitWithRace(live);
    ASSERT_TRUE(Races::instance()->isVisible());

    RaceNotice *notice = RaceNotice::instance();
    Json j = Json::object();
    addMine(j, 0, 9101, 2, 60, 3, "Lowmarsh", "Copper Kettle");
    notice->GotMyRaces(j);
    // The notice would be due now, at 30 s, so it is the live race view that holds it back.
    tick(30);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(RaceNotice::ShowsLive(9101));

    // Covered by a panel at that moment, the race view does not show it: the notice does.
    RaceNotice::instance()->ResetForTests();
    RaceList::instance()->show();
    Json again = Json::object();
    // The race began with 60 s and 30 have passed, so this answer agrees with the one in the race
    // view.
    addMine(again, 0, 9101, 2, 30, 3, "Lowmarsh", "Copper Kettle");
    notice->GotMyRaces(again);
    EXPECT_TRUE(notice->isVisible());
    // Watching it from then on takes the notice away.
    RaceList::instance()->Close();
    // The notice looks at what is visible only when it checks, so closing the list takes effect
    // with this tick.
    tick(1);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(MyRacesTest, NoticeOnlyOnceStartedForTheSignedInPlayer)
{
    RaceNotice *notice = RaceNotice::instance();
    // A refresh before the start is ignored rather than kept for later, so loading the main scene
    // sends exactly one request.
    notice->Refresh();
    EXPECT_EQ(sentCount("get-my-races.php"), 0) << "not before the main scene";
    gm->LoadScene(QStringLiteral("Main"));
    EXPECT_TRUE(notice->started());
    EXPECT_EQ(sentCount("get-my-races.php"), 1);
    Json j = Json::object();
    addMine(j, 0, 9101, 2, 25, 3, "Lowmarsh", "Copper Kettle");
    http().replyMatching("get-my-races.php", body(j));
    EXPECT_TRUE(notice->isVisible());
    // Signing out takes it away with what it knew.
    gm->LoadScene(QStringLiteral("Auth"));
    EXPECT_FALSE(notice->started());
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(MyRacesTest, ARaceTheTrackIsPlayingKeepsItsResultUntilShown)
{
    Json live = Json::object();
    // Status 3 with 5 s to go: the track is still counting down to a race that the list below
    // reports as run.
    addRace(live, "", 9101, 3, 3, {{"timetorace", "5"}}, {1.0, 2.0, 3.0});
    Races::instance()->InitWithRace(live);
    ASSERT_EQ(Races::instance()->phase, Races::Phase::CountingDown);

    // Our server has already run it; the track has not yet shown it.
    MyRacesPanel *panel = MyRacesPanel::instance();
    panel->Init();
    Json j = Json::object();
    // Status 4, first place and a prize: everything is there for a finished row, yet the race
    // stays among those to come and its result stays empty.
    addMine(j, 0, 9101, 4, -2, 3, "Lowmarsh", "Copper Kettle", 1, 5000);
    http().replyMatching("get-my-races.php", body(j));
    EXPECT_TRUE(panel->finishedRows().isEmpty());
    ASSERT_EQ(panel->upcomingRows().size(), 1);
    EXPECT_EQ(row(panel->upcomingRows(), 0)->when(), QStringLiteral("Running now"));
    EXPECT_EQ(row(panel->upcomingRows(), 0)->result(), QString());

    // Once the track is done with it, the result shows.
    Races::instance()->ResetForTests();
    panel->Init();
    http().replyMatching("get-my-races.php", body(j));
    ASSERT_EQ(panel->finishedRows().size(), 1);
    EXPECT_EQ(row(panel->finishedRows(), 0)->result(), QStringLiteral("1st of 10, won $5,000"));
}

TEST_F(MyRacesTest, TwoRacesCloseTogetherEachGetTheirNotice)
{
    RaceNotice *notice = RaceNotice::instance();
    Json j = Json::object();
    addMine(j, 0, 9101, 2, 20, 3, "Lowmarsh", "Copper Kettle");
    // Both races are within 30 s from the start, so they compete for the one notice and the nearer
    // one goes first.
    addMine(j, 1, 9202, 2, 28, 8, "Farland", "Ashfoot");
    notice->GotMyRaces(j);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->raceId(), 9101);
    // The time taken up by the first race also runs for the second: 28 - 20 = 8 s.
    tick(20); // the first one starts; the second still has 8 s
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->raceId(), 9202);
    EXPECT_EQ(notice->text(), QStringLiteral("Your horse Ashfoot runs in 8\u00a0s in Farland"));
    // The second race starts as well, and with none left to announce the notice goes away.
    tick(8);
    EXPECT_FALSE(notice->isVisible());
}
