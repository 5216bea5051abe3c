#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "race/RaceEngine.h"

// Bets: what a bet covers, what it costs, what it pays, and the lines that tell players.
namespace qms::race {

enum BetType : int {
    WinBet = 1,
    PlaceBet = 2,
    ShowBet = 3,
    BoxedQuinellaBet = 4,
    QuinellaBet = 5,
    BoxedTrifectaBet = 6,
    TrifectaBet = 7,
};

std::string betTypeName(int type); // "Boxed Quinella"; empty for unknown types
bool isOrdered(int type); // Quinella and Trifecta take one pick list per position
int pickLists(int type); // how many pick lists the type takes (1, 2 or 3)

struct Bet
{
    int type = WinBet;
    int64_t unit = 0; // stake per combination
    std::vector<int> picks[3]; // horse numbers (1-based barriers) for 1st, 2nd, 3rd
};

// "1,3,4" -> {1, 3, 4}. Refuses empty pieces, non-numbers, numbers outside 1..fieldSize and
// repeats, so every accepted list is a set of runners in the field.
bool parsePicks(std::string_view text, int fieldSize, std::vector<int> &out);

// Combinations the stake buys, as the betting panel counts them (0: nothing bought).
int64_t combinations(const Bet &bet);
// unit x combinations; false when it does not fit in 64 bits.
bool totalCost(const Bet &bet, int64_t &cost);

// What the bet pays back for a finish (horse numbers, winner first), with the runners' odds by
// field index (horse number - 1) and the race's exotic dividends. 0 for a losing bet.
int64_t payout(const Bet &bet, const std::vector<int> &finish, const std::vector<Odds> &odds, double quinella,
    double trifecta);

// One combination of a bet that came in: "3" (a Win), "3 2nd" (Place, Show), "3-1" or "3-1-4";
// its dividend per unit and what it paid in all.
struct Paid
{
    std::string combination;
    double dividend = 0;
    int64_t amount = 0;
};
// Every combination that came in; their amounts add up to payout().
std::vector<Paid> paidCombinations(const Bet &bet, const std::vector<int> &finish, const std::vector<Odds> &odds,
    double quinella, double trifecta);
// "3-1-4 paid 56.78 x $10 = $567", one line per combination.
std::string paidText(const Bet &bet, const std::vector<Paid> &paid);

// The odds of each picked horse when the bet is taken, "1=3.50,3=4.20": the type's own odds for
// Win, Place and Show, the win odds for the others (their dividend is only known at the finish).
std::string oddsAtPlacement(const Bet &bet, const std::vector<Odds> &odds);

// "$1,250"
std::string formatDollars(int64_t amount);
// A player-chosen name made safe inside rich text and bet lines: no tags, no entities, no "$".
std::string plainName(std::string_view name);
// "1, 3" or, for the ordered types, "1, 3 / 2 / 4".
std::string picksText(const Bet &bet);

// One line of a race's winners' or losers' text. The stake comes first after the player's
// link and the winnings last, so the first and the last "$" of the line are the two amounts.
std::string settledLine(
    int64_t playerId, std::string_view playerName, const Bet &bet, int64_t cost, int64_t won);
// The bet slip returned when the bet is taken.
std::string slipLine(int shortRaceId, const Bet &bet, int64_t cost);

} // namespace qms::race
