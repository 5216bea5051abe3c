/*
 * Calls the betting functions directly, with bets built in memory, to pin down how picks are
 * parsed, what a bet costs, what it pays and how it is written as text. The payout tests use a
 * finish order of horse numbers and an odds table whose row is the horse number minus one, with
 * win, place and show odds in that order. Amounts are whole dollars with fractions dropped. The
 * last test ties the itemised winnings to the total that payout() returns.
 */
#include <gtest/gtest.h>

#include "race/Betting.h"

using namespace qms::race;

namespace {

// The first list holds the picks for first place, or all picks of a boxed or single-horse bet. The
// second and third lists hold the picks for the next places and stay empty where the type does not
// use them.
Bet bet(int type, int64_t unit, std::vector<int> a, std::vector<int> b = {}, std::vector<int> c = {})
{
    Bet x;
    x.type = type;
    x.unit = unit;
    x.picks[0] = std::move(a);
    x.picks[1] = std::move(b);
    x.picks[2] = std::move(c);
    return x;
}

} // namespace

TEST(BetPicks, ParseOnlySetsOfRunnersInTheField)
{
    // The same vector is used throughout, so a successful parse must replace its content: after
    // {3} comes {1, 8, 4}, in the order typed.
    std::vector<int> out;
    EXPECT_TRUE(parsePicks("3", 8, out));
    EXPECT_EQ(out, (std::vector<int> {3}));
    EXPECT_TRUE(parsePicks("1,8,4", 8, out));
    EXPECT_EQ(out, (std::vector<int> {1, 8, 4}));
    // With 8 runners, 0 and 9 lie just outside the range. Repeats, stray commas, spaces and a
    // number too big for 64 bits are refused as well.
    for (const char *bad : {"", ",", "1,", ",1", "0", "9", "-1", "1,1", "a", "1;2", " 1", "1 ,2",
             "99999999999999999999", "1' OR '1'='1"}) {
        EXPECT_FALSE(parsePicks(bad, 8, out)) << bad;
    }
}

TEST(BetCost, CombinationsMatchWhatThePanelCharges)
{
    struct Case
    {
        Bet bet;
        int64_t combos;
    };
    // Order counts and no horse may fill two places. Three boxed quinella picks give 3 x 2 = 6
    // pairs, and four boxed trifecta picks give 4 x 3 x 2 = 24. {1, 2} over {2, 3} gives 4 pairs
    // less 2-2, so 3. {1}, {1, 2}, {2, 3} leaves just 1-2-3.
    const Case cases[] = {
        {bet(WinBet, 10, {1, 2, 3}), 3},
        {bet(ShowBet, 10, {4}), 1},
        {bet(BoxedQuinellaBet, 10, {1, 2, 3}), 6},
        {bet(BoxedQuinellaBet, 10, {1}), 0},
        {bet(QuinellaBet, 10, {1, 2}, {2, 3}), 3},
        {bet(BoxedTrifectaBet, 1000, {1, 2, 3, 4}), 24},
        {bet(BoxedTrifectaBet, 10, {1, 2}), 0},
        {bet(TrifectaBet, 10, {1}, {1, 2}, {2, 3}), 1},
        {bet(TrifectaBet, 10, {1}, {1}, {1}), 0},
        {bet(9, 10, {1}), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(betTypeName(c.bet.type));
        EXPECT_EQ(combinations(c.bet), c.combos);
        // Starts at -1 so that a call which succeeds without writing the cost is noticed, even
        // where 0 is expected.
        int64_t cost = -1;
        ASSERT_TRUE(totalCost(c.bet, cost));
        EXPECT_EQ(cost, c.bet.unit * c.combos);
    }
    // A stake that would wrap around is refused, not charged as a small or negative sum.
    int64_t cost = 0;
    // 24 combinations of 2^60 come to three times 2^63, the limit of a signed 64-bit integer.
    EXPECT_FALSE(totalCost(bet(BoxedTrifectaBet, int64_t(1) << 60, {1, 2, 3, 4}), cost));
}

TEST(BetPayout, EachTypePaysOnlyItsFinishes)
{
    // Horses 1..4 finish 3, 1, 4, 2.
    const std::vector<int> finish = {3, 1, 4, 2};
    const std::vector<Odds> odds = {{4.0, 2.0, 1.5}, {6.0, 3.0, 2.0}, {2.5, 1.5, 1.2}, {8.0, 4.0, 2.5}};
    const double quin = 12.34, tri = 56.78;
    struct Case
    {
        Bet bet;
        int64_t pays;
    };
    // Fractions are dropped: 10 x 12.34 = 123.4 pays 123, and 10 x 56.78 = 567.8 pays 567. Winning
    // picks of one bet add up, so a place bet on 3 and 1 pays 100 x 1.5 plus 100 x 2.0.
    const Case cases[] = {
        {bet(WinBet, 100, {3}), 250},
        {bet(WinBet, 100, {1, 3}), 250}, // one pick wins, the other loses its stake
        {bet(WinBet, 100, {1}), 0},
        {bet(PlaceBet, 100, {3, 1}), 150 + 200}, // both of the first two
        {bet(PlaceBet, 100, {4}), 0}, // third does not place
        {bet(ShowBet, 100, {4, 2}), 250}, // fourth does not show
        {bet(ShowBet, 10, {3, 1, 4}), 12 + 15 + 25}, // 10 x 1.2 is exactly 12
        {bet(QuinellaBet, 10, {3}, {1}), 123},
        {bet(QuinellaBet, 10, {1}, {3}), 0}, // this game's quinella is ordered
        {bet(BoxedQuinellaBet, 10, {1, 3, 2}), 123},
        {bet(BoxedQuinellaBet, 10, {3, 4}), 0},
        {bet(TrifectaBet, 10, {3}, {1, 2}, {4}), 567},
        {bet(TrifectaBet, 10, {3}, {4}, {1}), 0},
        {bet(BoxedTrifectaBet, 10, {4, 1, 3}), 567},
        {bet(BoxedTrifectaBet, 10, {4, 1, 2}), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(betTypeName(c.bet.type) + " " + picksText(c.bet));
        EXPECT_EQ(payout(c.bet, finish, odds, quin, tri), c.pays);
    }
    // A two-horse finish pays no trifecta and no third place.
    EXPECT_EQ(payout(bet(BoxedTrifectaBet, 10, {1, 2, 3}), {1, 2}, odds, quin, 0), 0);
    EXPECT_EQ(payout(bet(ShowBet, 10, {3}), {1, 2}, odds, quin, 0), 0);
}

TEST(BetLines, AmountsSitWhereTheResultsPanelLooksForThem)
{
    EXPECT_EQ(formatDollars(0), "$0");
    EXPECT_EQ(formatDollars(999), "$999");
    EXPECT_EQ(formatDollars(1250), "$1,250");
    EXPECT_EQ(formatDollars(1234567890), "$1,234,567,890");

    const Bet b = bet(QuinellaBet, 50, {1, 2}, {3});
    // The stake passed in is the total: two combinations, 1-3 and 2-3, at $50 make $100.
    const std::string won = settledLine(42, "demo", b, 100, 15000);
    EXPECT_EQ(won, "<a href=\"event:ViewUser 42\">demo</a> bet $100 on Quinella 1, 2 / 3 and won $15,000");
    // Stake: from the first "$" to the next space; winnings: from the last "$" to the end.
    const size_t first = won.find('$');
    EXPECT_EQ(won.substr(first, won.find(' ', first) - first), "$100");
    EXPECT_EQ(won.substr(won.rfind('$')), "$15,000");

    // With winnings of 0 the line ends after the picks, so its first and last "$" are the same
    // one.
    const std::string lost = settledLine(7, "Bob", bet(WinBet, 5, {4}), 5, 0);
    EXPECT_EQ(lost, "<a href=\"event:ViewUser 7\">Bob</a> bet $5 on Win 4");
    EXPECT_EQ(lost.find('$'), lost.rfind('$'));

    // A name cannot add markup, links or amounts of its own.
    const std::string sneaky
        = settledLine(7, "<a href=\"event:ViewUser 1\">x</a>$9", bet(WinBet, 5, {4}), 5, 0);
    // The genuine link is for user 7, so a link to user 1 could come only from the name. The
    // single "$" left must be the stake.
    EXPECT_EQ(sneaky.find("ViewUser 1\""), std::string::npos);
    EXPECT_EQ(sneaky.find('$'), sneaky.rfind('$'));

    EXPECT_EQ(
        slipLine(456, bet(BoxedTrifectaBet, 10, {1, 2, 3}), 60), "Race #456: $60 Boxed Trifecta on 1, 2, 3");
}

TEST(BetSlips, EachWinningCombinationIsListedAndAddsUpToThePayout)
{
    // Horses 1..4 finish 3, 1, 4, 2.
    const std::vector<int> finish = {3, 1, 4, 2};
    const std::vector<Odds> odds = {{4.0, 2.0, 1.5}, {6.0, 3.0, 2.0}, {2.5, 1.5, 1.2}, {8.0, 4.0, 2.5}};
    const double quin = 12.34, tri = 56.78;
    // text has one line for each paid combination, in finishing order, and is empty for a losing
    // bet. placed lists the picked horses once each by rising number, with show odds for a show
    // bet and win odds for the other types here, whether the bet wins or not.
    struct Case
    {
        Bet bet;
        std::string text;
        std::string placed;
    };
    const Case cases[] = {
        {bet(WinBet, 100, {1, 3}), "3 paid 2.50 x $100 = $250", "1=4.00,3=2.50"},
        {bet(ShowBet, 10, {1, 2, 3}), "3 1st paid 1.20 x $10 = $12\n1 2nd paid 1.50 x $10 = $15", "1=1.50,2=2.00,3=1.20"},
        {bet(BoxedTrifectaBet, 10, {4, 1, 3, 2}), "3-1-4 paid 56.78 x $10 = $567", "1=4.00,2=6.00,3=2.50,4=8.00"},
        {bet(QuinellaBet, 10, {3}, {1, 2}), "3-1 paid 12.34 x $10 = $123", "1=4.00,2=6.00,3=2.50"},
        {bet(TrifectaBet, 10, {1}, {3}, {4}), "", "1=4.00,3=2.50,4=8.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(betTypeName(c.bet.type));
        const auto paid = paidCombinations(c.bet, finish, odds, quin, tri);
        EXPECT_EQ(paidText(c.bet, paid), c.text);
        // The itemised amounts, each already rounded, must add up to exactly what payout()
        // credits.
        int64_t sum = 0;
        for (const Paid &p : paid)
            sum += p.amount;
        EXPECT_EQ(sum, payout(c.bet, finish, odds, quin, tri));
        EXPECT_EQ(oddsAtPlacement(c.bet, odds), c.placed);
    }
}
