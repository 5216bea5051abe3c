/*
 * Drives the betting panel through picking, staking, sending and settling bets, with clock time
 * and HTTP answers supplied by the tests. The static helpers for combinations, stakes and odds
 * text are checked directly; the rest goes through the shared panel: choose a type, tick rows, set
 * a stake, send, then hand in the answer. Choosing a type clears the ticks, so ticking comes after
 * it. The panel, the dialog and the results view are singletons that hold state from step to step,
 * and request counts build up over a test unless the HTTP log is cleared.
 */
#include "RacePanelFixture.h"

#include "race/BetSelectorListItem.h"
#include "race/RaceListItem.h"

using namespace qm;

namespace {
// Fills the three finishing positions that the combination helpers take. In these tests Win and
// the boxed types use the first list alone, Quinella two and Trifecta three; positions left out
// stay empty.
std::array<std::vector<int>, 3> picks(std::vector<int> a, std::vector<int> b = {}, std::vector<int> c = {})
{
    return {std::move(a), std::move(b), std::move(c)};
}
} // namespace

// Starts each test with an open race of five runners already in the panel. Status 2 stands for a
// race that takes bets, and 3 for one whose betting has closed.
class BettingPanelTest : public RacePanelFixture
{
protected:
    void SetUp() override
    {
        RacePanelFixture::SetUp();
        panel = BettingPanel::instance();
        race = makeRace(9001, 2, 5);
        panel->Init(race);
    }
    // The cast is unchecked and at() needs an index in range, so i runs from 0 to one less than
    // the number of rows.
    BetSelectorListItem *row(int i) { return static_cast<BetSelectorListItem *>(panel->rows().at(i)); }
    // Takes horse numbers counted from 1, so tick({1, 3}) turns on rows 0 and 2. It sets rather
    // than toggles: rows ticked before stay on.
    void tick(std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            row(n - 1)->setIsOn(true);
    }
    BettingPanel *panel = nullptr;
    RacePtr race;
};

TEST_F(BettingPanelTest, CombinationCountsPerBetType)
{
    struct Case
    {
        int type;
        std::array<std::vector<int>, 3> picks;
        int64_t combos;
    };
    // A boxed type counts ordered finishes: three horses give 3 x 2 = 6 for Boxed Quinella, four
    // give 4 x 3 x 2 = 24 for Boxed Trifecta, and too few horses give 0. With separate positions
    // no horse can fill two of them: {1, 2} by {2, 3} makes four pairs, less 2-2, so 3. Trifecta
    // with {1}, {1, 2}, {2, 3} leaves 1-2-3 alone.
    const Case cases[] = {
        {BettingPanel::Win, picks({1, 2, 3}), 3},
        {BettingPanel::Show, picks({}), 0},
        {BettingPanel::BoxedQuinella, picks({1, 2, 3}), 6},
        {BettingPanel::BoxedQuinella, picks({4}), 0},
        {BettingPanel::BoxedTrifecta, picks({1, 2, 3, 4}), 24},
        {BettingPanel::BoxedTrifecta, picks({1, 2}), 0},
        {BettingPanel::Quinella, picks({1, 2}, {2, 3}), 3},
        {BettingPanel::Quinella, picks({1}, {1}), 0},
        {BettingPanel::Trifecta, picks({1}, {1, 2}, {2, 3}), 1},
        {BettingPanel::Trifecta, picks({1, 2, 3}, {1, 2, 3}, {1, 2, 3}), 6},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.combos, BettingPanel::Combinations(c.type, c.picks)) << "type " << c.type;
}

TEST_F(BettingPanelTest, StakeParsing)
{
    // A suffix multiplies whole digits, and k counts the same as K. Fractions, words and a bare
    // suffix give 0, which the panel treats as no stake. The last case would be about 1e23, while
    // int64_t ends near 9.2e18.
    const std::pair<const char *, int64_t> cases[] = {
        {"", 0},       {"10", 10},   {"1k", 1000},       {"2K", 2000},  {"3m", 3000000},
        {"1B", 1000000000}, {"1t", 1000000000000}, {"1.5k", 0}, {"abc", 0}, {"k", 0},
        {"99999999999T", 0}, // does not fit: no stake rather than a wrapped one
    };
    for (auto &[text, value] : cases)
        EXPECT_EQ(value, BettingPanel::ParseStake(text)) << text;
}

TEST_F(BettingPanelTest, TotalsFromTicksAndStake)
{
    ASSERT_TRUE(panel->isVisible());
    ASSERT_EQ(5, panel->rows().size());
    EXPECT_EQ("Payout: 2", row(0)->odds());
    EXPECT_EQ("Total: N/A", panel->betTotal());

    panel->ChangeBetType("Boxed Quinella");
    EXPECT_EQ("Pick two or more horses for a Boxed Quinella", panel->betHint());
    tick({1, 2, 3});
    panel->setBetAmount("10");
    // Three boxed horses make 6 ordered pairs, and 6 x 10 = 60.
    EXPECT_EQ(60, panel->total);
    EXPECT_TRUE(panel->placeBetEnabled());

    panel->ChangeBetType("Boxed Trifecta");
    EXPECT_EQ("Total: N/A", panel->betTotal()) << "a new type starts with nothing ticked";
    tick({1, 2, 3, 4});
    panel->setBetAmount("1k");
    // Four boxed horses make 24 ordered finishes, and 24 x 1000 = 24000.
    EXPECT_EQ(24000, panel->total);
    EXPECT_EQ("Total: $" + Utils::ShortNumber(24000), panel->betTotal());

    // This parses to 0, so the total and the button go dead although four horses are still ticked.
    panel->setBetAmount("ten");
    EXPECT_EQ("Total: N/A", panel->betTotal());
    EXPECT_FALSE(panel->placeBetEnabled());

    panel->ChangeBetType("Place");
    // The odds on a row follow the bet type: the same runner showed 2 before the type was changed
    // to Place.
    EXPECT_EQ("Payout: 1.5", row(0)->odds());
}

TEST_F(BettingPanelTest, TrifectaStepsThroughThreePositions)
{
    panel->ChangeBetType("Trifecta");
    EXPECT_TRUE(panel->nextStepShown());
    EXPECT_FALSE(panel->nextStepEnabled()) << "nothing ticked yet";
    // The stake is set this early to show that a valid stake and a tick together still make no
    // total in the first position.
    panel->setBetAmount("5");
    tick({1});
    EXPECT_TRUE(panel->nextStepEnabled());
    EXPECT_EQ(0, panel->total) << "no total before the last position";
    // Stores the ticks in selections for this position and clears the rows, so the same horse can
    // be ticked again for the next one.
    panel->ClickNextSelection();
    EXPECT_EQ("Pick 1 or more to come 2nd then click next position", panel->betHint());
    EXPECT_FALSE(row(0)->isOn());
    tick({1, 2});
    panel->ClickNextSelection();
    EXPECT_EQ("Pick 1 or more horses to come 3rd", panel->betHint());
    EXPECT_FALSE(panel->nextStepShown());
    tick({2, 3});
    // The ticks combine in 1 x 2 x 2 = 4 ways, but only 1-2-3 uses three different horses, so the
    // total is a single stake of 5.
    EXPECT_EQ(5, panel->total);
    EXPECT_EQ((std::vector<int>{1}), panel->selections[0]);
    EXPECT_EQ((std::vector<int>{1, 2}), panel->selections[1]);
    EXPECT_EQ((std::vector<int>{2, 3}), panel->selections[2]);

    panel->ClickSendBet();
    // s1 to s3 carry the positions in finishing order, and the comma inside a list travels
    // percent-encoded as %2C.
    EXPECT_EQ(1, sentCount("make-bet.php?bet=1&r=9001&a=5&bt=7&s1=1&s2=1%2C2&s3=2%2C3"));
    EXPECT_FALSE(panel->placeBetEnabled()) << "disabled while the bet is on its way";
}

TEST_F(BettingPanelTest, CashRules)
{
    panel->ChangeBetType("Win");
    // One Win tick makes the total equal to the stake, so the stakes in the table can be held
    // directly against the cash. The tick is made once and has to last through the whole loop.
    tick({1});
    struct Case
    {
        const char *stake;
        bool sends;
        const char *message;
    };
    // Cash 1000: half is 500.
    const Case cases[] = {
        {"499", true, ""},
        {"500", false, "Are You Sure?"},
        {"1001", false, ""},
    };
    // 499 is below half and goes straight out, 500 is exactly half and already asks, and 1001 is
    // more than the cash and is refused. An empty message in a case that does not send stands for
    // that refusal.
    for (const Case &c : cases) {
        http().clear();
        // A fresh dialog in each round keeps the message of the round before from passing for this
        // one's. After the reset it has to be registered with the view again.
        GameMessage::ResetForTests();
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        panel->setBetAmount(c.stake);
        panel->ClickSendBet();
        EXPECT_EQ(c.sends ? 1 : 0, sentCount("make-bet.php")) << c.stake;
        if (!c.sends) {
            if (std::string(c.message).empty())
                EXPECT_EQ("You don't have enough cash for this bet", shownMessage().body) << c.stake;
            else
                EXPECT_EQ(c.message, shownMessage().header.toStdString()) << c.stake;
        }
        http().clear();
        // An answer without a "bet" key ends the wait but leaves horse 1 ticked, which the next
        // round needs.
        panel->BetMade(Json::object()); // back to idle for the next case
    }
    // Confirming the half-cash question sends the bet.
    http().clear();
    GameMessage::ResetForTests();
    GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
    panel->setBetAmount("600");
    panel->ClickSendBet();
    ASSERT_EQ(0, sentCount("make-bet.php"));
    // Button 1 says yes to the question, and only then does the stake of 600 go out.
    GameMessage::instance()->Button1Click();
    EXPECT_EQ(1, sentCount("make-bet.php?bet=1&r=9001&a=600&bt=1&s1=1"));
}

TEST_F(BettingPanelTest, HugeStakeTimesManyHorsesIsNotAffordable)
{
    panel->ChangeBetType("Boxed Trifecta");
    tick({1, 2, 3, 4, 5});
    panel->setBetAmount("9000000T"); // 9e18 x 60 does not fit in 64 bits
    // A wrapped product could come out negative or small and pass the cash comparison, so the
    // total has to stay positive for the refusal below to hold.
    EXPECT_GT(panel->total, 0);
    panel->ClickSendBet();
    EXPECT_EQ(0, sentCount("make-bet.php"));
    EXPECT_EQ("You don't have enough cash for this bet", shownMessage().body);
}

TEST_F(BettingPanelTest, BetAnswerAddsSlipOnTopAndCutsOlderOnes)
{
    panel->ChangeBetType("Win");
    tick({2});
    panel->setBetAmount("10");
    // Longer than the 500 characters kept of older slips, so a single one of these is enough to
    // fill that part.
    const QString older(600, QLatin1Char('x'));
    panel->BetMade(Json::parse(R"({"bet":"1","betdesc":"Race #1: $10 Win on 2"})"));
    for (int i = 0; i < 2; ++i)
        panel->BetMade(Json::parse(QStringLiteral(R"({"bet":"1","betdesc":"%1"})").arg(older).toStdString()));
    // The description arrives as a link, and the slip text keeps only its words. The "closed" key
    // names the race that takes no more bets.
    panel->BetMade(Json::parse(
        R"({"bet":"1","betdesc":"<a href=\"event:ViewResults 9001\">Race #1</a>: $20 Win on 3","closed":"9001"})"));
    EXPECT_TRUE(panel->betSlips().startsWith("Race #1: $20 Win on 3<br>xxx"));
    // The new slip stays whole with its line break, and the text below it is cut to 500
    // characters. The first slip, $10 Win on 2, has dropped off the end.
    EXPECT_EQ(QString("Race #1: $20 Win on 3<br>").size() + 500, panel->betSlips().size());
    // An accepted bet clears the stake and the ticks, so another click does not repeat it.
    EXPECT_TRUE(panel->betAmount().isEmpty());
    EXPECT_FALSE(row(1)->isOn());
    EXPECT_EQ(3, race->status) << "the closed race no longer counts as open for betting";
}

TEST_F(BettingPanelTest, FailedRequestEnablesTheButtonAgain)
{
    tick({1});
    panel->setBetAmount("10");
    panel->ClickSendBet();
    ASSERT_FALSE(panel->placeBetEnabled());
    // The bet is the latest request, so its index is the size less one. Sending disabled the
    // button, and with no answer to come the error has to enable it.
    http().replyNetworkError(http().sent().size() - 1);
    EXPECT_TRUE(panel->placeBetEnabled());
}

TEST_F(BettingPanelTest, RowPressRules)
{
    BetSelectorListItem *r = row(0);
    // A short press and release toggles the tick and asks for nothing about the horse.
    r->Press();
    r->Release();
    EXPECT_TRUE(r->isOn());
    EXPECT_EQ(0, sentCount("get-horse.php"));

    r->Press();
    // The length of a press is measured on the test clock, so 600 ms pass here without any
    // waiting.
    Clock::advanceMs(600);
    r->Release();
    EXPECT_TRUE(r->isOn()) << "a long press opens the horse and keeps the tick";
    EXPECT_EQ(1, sentCount("get-horse.php?h=101"));

    r->Press(true);
    r->Release();
    EXPECT_TRUE(r->isOn()) << "shift-click leaves the tick as it was";
    // The count still includes the request of the long press, so the shift-click added one.
    EXPECT_EQ(2, sentCount("get-horse.php?h=101"));
}

TEST_F(BettingPanelTest, RaceWithoutFieldIsFetchedFirst)
{
    // Drops the race that SetUp loaded, so the panel starts hidden and without runners.
    panel->ResetForTests();
    const RacePtr bare = makeRace(9002, 1);
    bare->status = 2;
    panel->Init(bare);
    EXPECT_FALSE(panel->isVisible());
    Json j = Json::object();
    addRace(j, "r0", 9002, 2, 3);
    // The answer brings three runners for the race the panel is waiting for, and only then does it
    // open.
    ASSERT_EQ(1, http().replyMatching("get-race.php?r=9002", body(j)));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(3, panel->rows().size());
}

// The panel counts down to the close of betting, goes dead at the close and moves on to the next
// race open for bets; a bet answered "closed" does the same.
TEST_F(BettingPanelTest, BettingClosesOnTimeAndThePanelMovesOn)
{
    // Betting closes ten seconds before the start unless the server says otherwise, so 25 s to the
    // race leaves 15 s to bet.
    const RacePtr soon = makeRace(9002, 2, 5, {{"timetorace", "25"}});
    panel->Init(soon);
    EXPECT_TRUE(panel->bettingOpen());
    EXPECT_EQ("Betting closes in 15 s", panel->closingText());
    tick({1});
    panel->setBetAmount("10");
    EXPECT_TRUE(panel->placeBetEnabled());

    // Each clock step is followed by advance(0.3), so that the panel gets to read the new time.
    // The two steps, 10 s and 5 s, use up the 15 s exactly.
    Clock::advanceMs(10'000);
    advance(0.3);
    EXPECT_EQ("Betting closes in 5 s", panel->closingText());
    Clock::advanceMs(5'000);
    advance(0.3);
    EXPECT_FALSE(panel->bettingOpen());
    EXPECT_FALSE(panel->placeBetEnabled());
    EXPECT_EQ("Betting has closed", panel->closingText());
    // The panel marks the race closed by its own clock; no answer from the server has said so.
    EXPECT_EQ(3, soon->status);
    const size_t before = http().sent().size();
    // The send itself is refused, not just the button, although a horse and a stake were set.
    panel->ClickSendBet(true);
    EXPECT_EQ(0, sentCount("make-bet.php"));
    EXPECT_GE(http().sent().size(), before);

    // The next race open for bets takes its place.
    Json next = Json::object();
    addRace(next, "r0", 9003, 2, 6, {{"timetorace", "100"}});
    ASSERT_EQ(1, http().replyMatching("get-next-betting-race.php", body(next)));
    EXPECT_EQ(9003, panel->currentRace->raceID);
    EXPECT_TRUE(panel->bettingOpen());
    EXPECT_EQ("Betting closes in 90 s", panel->closingText());

    // The server says closed first (its clock ahead of ours): the same.
    tick({2});
    panel->setBetAmount("10");
    panel->ClickSendBet(true);
    ASSERT_EQ(1, http().replyMatching("make-bet.php", body({{"closed", "9003"}, {"message", "Betting has closed for this race."}})));
    EXPECT_FALSE(panel->bettingOpen());
    EXPECT_FALSE(panel->placeBetEnabled());
    // The log still holds the request made at the first closing, so one is taken off to count the
    // second.
    EXPECT_EQ(1, sentCount("get-next-betting-race.php") - 1);

    // A server whose clock runs faster says when it closes: its word counts.
    panel->Init(makeRace(9004, 2, 5, {{"timetorace", "25"}, {"betclose", "0.50"}}));
    // The first race also had 25 s to the start and showed 15 s; here betclose takes the place of
    // the ten-second margin.
    EXPECT_EQ("Betting closes in 25 s", panel->closingText());
}

// The slip shows its working: the combinations it covers, as many as it counts, and their cost.
TEST_F(BettingPanelTest, TheSlipListsTheCombinationsItCovers)
{
    struct Case
    {
        int type;
        std::array<std::vector<int>, 3> picks;
        QStringList expected;
    };
    const Case cases[] = {
        {BettingPanel::Win, picks({2, 4}), {"2", "4"}},
        {BettingPanel::BoxedQuinella, picks({1, 2, 3}), {"1-2", "1-3", "2-1", "2-3", "3-1", "3-2"}},
        {BettingPanel::Quinella, picks({1, 2}, {2, 3}), {"1-2", "1-3", "2-3"}},
        {BettingPanel::Trifecta, picks({1}, {1, 2}, {2, 3}), {"1-2-3"}},
    };
    // The list and the count come from separate calls, so each case checks that they agree. None
    // of them reaches the limit of 100, which would cut the list short.
    for (const Case &c : cases) {
        EXPECT_EQ(BettingPanel::CombinationList(c.type, c.picks, 100), c.expected) << c.type;
        EXPECT_EQ(BettingPanel::Combinations(c.type, c.picks), c.expected.size()) << c.type;
    }
    const auto box4 = picks({1, 3, 4, 5});
    EXPECT_EQ(BettingPanel::CombinationList(BettingPanel::BoxedTrifecta, box4, 100).size(), 24);
    // The last argument limits how many are listed: 24 combinations are cut to 5.
    EXPECT_EQ(BettingPanel::CombinationList(BettingPanel::BoxedTrifecta, box4, 5).size(), 5);

    panel->ChangeBetType("Boxed Trifecta");
    tick({1, 3, 4});
    panel->setBetAmount("1k");
    // Three boxed horses make 6 ordered finishes. The stake typed as 1k is written out in full, so
    // the sum can be followed.
    EXPECT_EQ(panel->workingText(), QStringLiteral("6 combinations \u00d7 $1,000 = $6,000\n1-3-4, 1-4-3, 3-1-4, 3-4-1, 4-1-3, 4-3-1"));
}

// A slip keeps the odds it was taken at; what it paid is asked for only once its race's result
// has been shown, and then shows each winning combination and the sum returned.
TEST_F(BettingPanelTest, TheSlipShowsItsOddsAndThenItsDividend)
{
    // Two Win picks at 100 each cost 200 in all.
    tick({1, 3});
    panel->setBetAmount("100");
    panel->ClickSendBet(true);
    ASSERT_EQ(1, http().replyMatching("make-bet.php", body({{"bet", "1"}, {"betdesc", "Race #1: $200 Win on 1, 3"},
                                                            {"betid", "71"}, {"betodds", "1=2.00,3=4.00"}})));
    ASSERT_EQ(panel->slipRows().size(), 1);
    QVariantMap slip = panel->slipRows().at(0).toMap();
    EXPECT_EQ(slip["title"].toString(), "Race #1: $200 Win on 1, 3");
    EXPECT_EQ(slip["odds"].toString(), "Odds when placed: 1 at 2.00, 3 at 4.00");
    EXPECT_EQ(slip["result"].toString(), "Pays out when the race has been run");
    // A part whose key is not a number, here x=3, is left out. For a type other than Win the text
    // says that these are win odds.
    EXPECT_EQ(BettingPanel::OddsText(BettingPanel::BoxedTrifecta, "1=2.00,x=3,4=9.50"),
              "Win odds when placed: 1 at 2.00, 4 at 9.50");

    // The race is decided, but its result is not shown yet: nothing is asked.
    makeRace(9001, 4, 5, {{"quin", "12.5"}, {"tri", "40"}, {"winnerstext", ""}, {"loserstext", ""}}, {1, 2, 3, 4, 5});
    // The test goes on with race itself, so the makeRace call above has to bring that object up to
    // date rather than make a second one.
    gm->currentRace = race;
    panel->Init(race);
    EXPECT_EQ(0, sentCount("get-bet-slips.php"));
    // Showing the result is what releases the request for this race's slips.
    RaceResults::instance()->Init(race, 0);
    ASSERT_EQ(1, sentCount("get-bet-slips.php?r=9001"));
    ASSERT_EQ(1, http().replyMatching("get-bet-slips.php", body({{"slips", "1"}, {"s0betid", "71"},
                                                                  {"s0desc", "Race #1: $200 Win on 1, 3"},
                                                                  {"s0odds", "1=2.00,3=4.00"}, {"s0settled", "1"},
                                                                  {"s0paid", "200"},
                                                                  {"s0div", "1 paid 2.00 x $100 = $200"}})));
    slip = panel->slipRows().at(0).toMap();
    // The betid 71 ties the answer to the slip. Its dividend text comes first, then the sum from
    // s0paid on a line of its own.
    EXPECT_EQ(slip["result"].toString(), "1 paid 2.00 x $100 = $200\nReturned $200");
    EXPECT_TRUE(slip["won"].toBool());
    // Settled slips are not asked about again.
    RaceResults::instance()->Init(race, 0);
    EXPECT_EQ(1, sentCount("get-bet-slips.php"));

    // A slip its server no longer lists stops waiting; an answer without the list changes nothing.
    const RacePtr old = makeRace(9005, 2, 5);
    panel->Init(old);
    tick({2});
    panel->setBetAmount("10");
    panel->ClickSendBet(true);
    ASSERT_EQ(1, http().replyMatching("make-bet.php", body({{"bet", "1"}, {"betdesc", "Race #5: $10 Win on 2"}, {"betid", "80"}})));
    panel->GotSlips(9005, Json::parse(R"({"message":"Try again"})"));
    EXPECT_FALSE(panel->slipRows().at(0).toMap()["settled"].toBool());
    // A count of 0 is a real list with nothing in it, unlike the answer before, which had no
    // "slips" key, so slip 80 stops waiting.
    panel->GotSlips(9005, Json::parse(R"({"slips":"0"})"));
    EXPECT_EQ(panel->slipRows().at(0).toMap()["result"].toString(), "No longer listed");
    // The newer slip took row 0 and moved slip 71 to row 1. An answer for race 9005 leaves the
    // slips of other races alone.
    EXPECT_EQ(panel->slipRows().at(1).toMap()["result"].toString(), "1 paid 2.00 x $100 = $200\nReturned $200");
}

// The player's own horses are flagged in every list of runners: the betting rows, the race
// card, the results and the race list.
TEST_F(BettingPanelTest, OwnHorsesAreFlaggedInEveryRunnerList)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(row(i)->own(), i == 0) << i;

    // The race card reads the current race from gm, so it has to be set before UpdateRaceInfo.
    gm->currentRace = race;
    RaceUIPanel::instance()->UpdateRaceInfo();
    const QVariantList card = RaceUIPanel::instance()->runnerRows();
    ASSERT_EQ(card.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(card[i].toMap()["own"].toBool(), i == 0) << i;

    // Results: the own horse (id 101) finishes last here.
    const RacePtr run = makeRace(9100, 4, 3, {{"quin", "5"}, {"tri", "9"}, {"winnerstext", ""}, {"loserstext", ""}}, {3, 2, 1});
    RaceResults::instance()->Init(run, 0);
    int own = 0;
    for (QObject *o : RaceResults::instance()->rows()) {
        auto *r = static_cast<ResultListItem *>(o);
        own += r->own();
        // A result row may have no runner, so the pointer is tested before its id is read.
        EXPECT_EQ(r->own(), r->runner() && r->runner()->id == 101);
    }
    EXPECT_EQ(own, 1);

    // The race list: a field with the player's horse, an entry known only by the race's own
    // record, and a race with neither.
    const RacePtr entered = makeRace(9101, 1);
    // This race has no runners to look through, so a non-zero hasHorse is the only sign of an
    // entry.
    entered->hasHorse = 808;
    EXPECT_TRUE(RaceListItem(0, run).ownHorse());
    EXPECT_TRUE(RaceListItem(1, entered).ownHorse());
    EXPECT_FALSE(RaceListItem(2, makeRace(9102, 1)).ownHorse());

    // A stable record counts while no card says otherwise: a horse sold since is not starred.
    auto stabled = RunnerData::GetCachedCreate(990);
    stabled->mine = true;
    EXPECT_TRUE(Races::IsPlayersRunner(race, stabled));
    auto sold = race->horses[1];
    // Both runners have mine set to true. This one stands in the race's own field, and what the
    // field says wins over the flag.
    sold->mine = true;
    EXPECT_FALSE(Races::IsPlayersRunner(race, sold));
}
