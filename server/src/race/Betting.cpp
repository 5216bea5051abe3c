/*
 * Holds the rules of betting as plain functions without database access: reading picks, counting
 * and pricing combinations, working out winnings and wording the results. A Bet carries up to
 * three pick lists, of which boxed and single-horse types use just the first. paidCombinations
 * decides what won; payout adds up its amounts and paidText words them, so the sum and its
 * explanation come from the same rules. Horses are numbered from 1, and the odds of horse n stand
 * at index n - 1.
 */
#include "race/Betting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace qms::race {

namespace {

bool contains(const std::vector<int> &v, int x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

std::string joinNumbers(const std::vector<int> &v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i)
            s += ", ";
        s += std::to_string(v[i]);
    }
    return s;
}

// Whole dollars of unit x dividend. Dividends are quoted to the cent, so the sum is done in
// whole cents: 10 x 1.2 must pay 12, not the 11.999... that binary floating point gives.
int64_t pays(int64_t unit, double dividend)
{
    // Written as a negated comparison so that a NaN dividend also pays nothing.
    if (unit <= 0 || !(dividend > 0))
        return 0;
    // A quarter of the largest value, so that the three amounts a show bet can win still add up in
    // payout without overflowing.
    const int64_t cap = std::numeric_limits<int64_t>::max() / 4;
    const int64_t cents = std::llround(std::min(dividend, 1e12) * 100.0);
    int64_t whole = 0, part = 0, sum = 0;
    // Hundreds and remainder of the unit are multiplied apart, which keeps the products small and
    // cuts only at the end. 250 x 3.45 gives 2 * 345 = 690 plus 50 * 345 / 100 = 172, so 862. A
    // product too large to hold pays the cap.
    if (__builtin_mul_overflow(unit / 100, cents, &whole) || __builtin_mul_overflow(unit % 100, cents, &part)
        || __builtin_add_overflow(whole, part / 100, &sum))
        return cap;
    return std::min(sum, cap);
}

} // namespace

std::string betTypeName(int type)
{
    switch (type) {
    case WinBet:
        return "Win";
    case PlaceBet:
        return "Place";
    case ShowBet:
        return "Show";
    case BoxedQuinellaBet:
        return "Boxed Quinella";
    case QuinellaBet:
        return "Quinella";
    case BoxedTrifectaBet:
        return "Boxed Trifecta";
    case TrifectaBet:
        return "Trifecta";
    default:
        return {};
    }
}

bool isOrdered(int type)
{
    return type == QuinellaBet || type == TrifectaBet;
}

// Must agree with isOrdered: the ordered types have one list for each place, the others a single
// list.
int pickLists(int type)
{
    return type == QuinellaBet ? 2 : type == TrifectaBet ? 3 : 1;
}

// Strict on purpose: blanks, a leading plus, zero, repeats and numbers above fieldSize all fail.
// After a failure out may still hold the numbers read before the bad piece, so callers should go
// by the result.
bool parsePicks(std::string_view text, int fieldSize, std::vector<int> &out)
{
    out.clear();
    if (text.empty())
        return false;
    size_t pos = 0;
    // The loop also runs when pos equals the length, so a trailing comma as in "1,2," yields an
    // empty piece and is refused. After the last piece pos lies one past the end and the loop
    // stops.
    while (pos <= text.size()) {
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string_view piece = text.substr(pos, comma - pos);
        int n = 0;
        const auto res = std::from_chars(piece.data(), piece.data() + piece.size(), n);
        // The end pointer has to reach the end of the piece, otherwise "3x" would pass as 3.
        if (piece.empty() || res.ec != std::errc() || res.ptr != piece.data() + piece.size() || n < 1
            || n > fieldSize || contains(out, n))
            return false;
        out.push_back(n);
        pos = comma + 1;
    }
    return true;
}

// Boxed bets count every order of the chosen horses: 4 horses make 4 * 3 = 12 quinellas, 5 make 5
// * 4 * 3 = 60 trifectas. An unknown type counts 0.
int64_t combinations(const Bet &bet)
{
    const int64_t n = int64_t(bet.picks[0].size());
    switch (bet.type) {
    case WinBet:
    case PlaceBet:
    case ShowBet:
        return n;
    case BoxedQuinellaBet:
        return n >= 2 ? n * (n - 1) : 0;
    case BoxedTrifectaBet:
        return n >= 3 ? n * (n - 1) * (n - 2) : 0;
    // A horse may stand in both lists but cannot fill two places, so such pairs are left out: 1, 2
    // over 2, 3 gives 1-2, 1-3 and 2-3, which is 3.
    case QuinellaBet: {
        int64_t c = 0;
        for (int a : bet.picks[0])
            for (int b : bet.picks[1])
                c += a != b;
        return c;
    }
    case TrifectaBet: {
        int64_t c = 0;
        for (int a : bet.picks[0])
            for (int b : bet.picks[1])
                for (int d : bet.picks[2])
                    c += a != b && a != d && b != d;
        return c;
    }
    default:
        return 0;
    }
}

// False means the product overflowed and cost must not be used. A bet without combinations
// succeeds with a cost of 0.
bool totalCost(const Bet &bet, int64_t &cost)
{
    return !__builtin_mul_overflow(bet.unit, combinations(bet), &cost);
}

int64_t payout(const Bet &bet, const std::vector<int> &finish, const std::vector<Odds> &odds, double quinella,
    double trifecta)
{
    int64_t total = 0;
    for (const Paid &p : paidCombinations(bet, finish, odds, quinella, trifecta))
        total += p.amount;
    return total;
}

// Walks the places that count for the bet type and adds an entry for each one the picks hit. An
// empty finish, as before a race is decided, gives an empty list.
std::vector<Paid> paidCombinations(const Bet &bet, const std::vector<int> &finish, const std::vector<Odds> &odds,
    double quinella, double trifecta)
{
    const auto &s = bet.picks;
    // Gives 0 for a place nobody took. No horse has that number, so it doubles as "none" in the
    // checks below and finds no odds.
    auto at = [&](int place) { return place < int(finish.size()) ? finish[size_t(place)] : 0; };
    auto oddsOf = [&](int number) -> const Odds * {
        return number >= 1 && number <= int(odds.size()) ? &odds[size_t(number - 1)] : nullptr;
    };
    auto order = [&](int places) {
        std::string c;
        for (int p = 0; p < places; ++p)
            c += (p ? "-" : "") + std::to_string(at(p));
        return c;
    };
    std::vector<Paid> out;
    // Amounts of 0 are dropped, so a dividend that is missing or too small for a whole dollar
    // leaves no line.
    auto add = [&](std::string combination, double dividend) {
        const int64_t amount = pays(bet.unit, dividend);
        if (amount > 0)
            out.push_back({std::move(combination), dividend, amount});
    };
    switch (bet.type) {
    case WinBet:
    case PlaceBet:
    case ShowBet: {
        static const char *placings[] = {"1st", "2nd", "3rd"};
        const int places = bet.type == WinBet ? 1 : bet.type == PlaceBet ? 2 : 3;
        // One entry for each picked horse that placed, with its own odds. A show bet on 4 and 7
        // with the finish 7, 2, 4 gives "7 1st" and "4 3rd".
        for (int p = 0; p < places; ++p) {
            const int horse = at(p);
            const Odds *o = oddsOf(horse);
            if (!o || !contains(s[0], horse))
                continue;
            add(std::to_string(horse) + (bet.type == WinBet ? "" : std::string(" ") + placings[p]),
                bet.type == WinBet ? o->win : bet.type == PlaceBet ? o->place : o->show);
        }
        break;
    }
    case BoxedQuinellaBet:
        // A second finisher is required. Both horses may come in either order here, and the
        // dividend is paid once although both orders were counted in the cost.
        if (at(1) && contains(s[0], at(0)) && contains(s[0], at(1)))
            add(order(2), quinella);
        break;
    case QuinellaBet:
        // The winner must be in the first list and the runner-up in the second; the reverse finish
        // pays nothing.
        if (at(1) && contains(s[0], at(0)) && contains(s[1], at(1)))
            add(order(2), quinella);
        break;
    case BoxedTrifectaBet:
        if (at(2) && contains(s[0], at(0)) && contains(s[0], at(1)) && contains(s[0], at(2)))
            add(order(3), trifecta);
        break;
    case TrifectaBet:
        if (at(2) && contains(s[0], at(0)) && contains(s[1], at(1)) && contains(s[2], at(2)))
            add(order(3), trifecta);
        break;
    default:
        break;
    }
    return out;
}

namespace {

// Rounds to whole cents first, then pads the cents: 3.456 becomes 3.46, and 2.05 needs the extra 0
// to avoid reading 2.5.
std::string twoPlaces(double v)
{
    const int64_t cents = std::llround(std::clamp(v, 0.0, 1e12) * 100.0);
    const int64_t part = cents % 100;
    return std::to_string(cents / 100) + "." + (part < 10 ? "0" : "") + std::to_string(part);
}

} // namespace

// One line for each combination, such as "7-2 paid 12.40 x $5 = $62"; a losing bet gives an empty
// text.
std::string paidText(const Bet &bet, const std::vector<Paid> &paid)
{
    std::string s;
    for (const Paid &p : paid) {
        if (!s.empty())
            s += '\n';
        s += p.combination + " paid " + twoPlaces(p.dividend) + " x " + formatDollars(bet.unit) + " = "
            + formatDollars(p.amount);
    }
    return s;
}

// Collects each picked horse once, in number order, as "4=2.50,7=11.00". Place and show bets note
// their own odds, all other types the win odds. Horses without odds are skipped.
std::string oddsAtPlacement(const Bet &bet, const std::vector<Odds> &odds)
{
    std::vector<int> horses;
    for (int i = 0; i < pickLists(bet.type); ++i)
        for (int h : bet.picks[i])
            if (!contains(horses, h))
                horses.push_back(h);
    std::sort(horses.begin(), horses.end());
    std::string s;
    for (int h : horses) {
        if (h < 1 || h > int(odds.size()))
            continue;
        const Odds &o = odds[size_t(h - 1)];
        const double v = bet.type == PlaceBet ? o.place : bet.type == ShowBet ? o.show : o.win;
        s += (s.empty() ? "" : ",") + std::to_string(h) + "=" + twoPlaces(v);
    }
    return s;
}

std::string formatDollars(int64_t amount)
{
    // Negated as unsigned, because the lowest int64 has no positive counterpart.
    const uint64_t magnitude = amount < 0 ? uint64_t(0) - uint64_t(amount) : uint64_t(amount);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const int len = int(digits.size());
    for (int i = 0; i < len; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three, so 1234567
        // gets one before the 2 and one before the 5.
        if (i > 0 && (len - i) % 3 == 0)
            out += ',';
        out += digits[size_t(i)];
    }
    return (amount < 0 ? "-$" : "$") + out;
}

// Drops characters instead of escaping them, since settledLine puts the name inside a link and a
// bracket or line break would upset the markup.
std::string plainName(std::string_view name)
{
    std::string out;
    for (char c : name) {
        if (c == '<' || c == '>' || c == '&' || c == '"' || c == '$' || c == '\n' || c == '\r')
            continue;
        out += c;
    }
    return out;
}

// Ordered bets separate their places with slashes, as in "1, 2 / 3"; other types show the first
// list alone.
std::string picksText(const Bet &bet)
{
    if (!isOrdered(bet.type))
        return joinNumbers(bet.picks[0]);
    std::string s;
    for (int i = 0; i < pickLists(bet.type); ++i) {
        if (i)
            s += " / ";
        s += joinNumbers(bet.picks[i]);
    }
    return s;
}

std::string settledLine(
    int64_t playerId, std::string_view playerName, const Bet &bet, int64_t cost, int64_t won)
{
    std::string line = "<a href=\"event:ViewUser " + std::to_string(playerId) + "\">" + plainName(playerName)
        + "</a> bet " + formatDollars(cost) + " on " + betTypeName(bet.type) + " " + picksText(bet);
    if (won > 0)
        line += " and won " + formatDollars(won);
    return line;
}

// The caller shortens the race id. A 10 dollar unit on three boxed horses reads "Race #345: $60
// Boxed Quinella on 1, 2, 3".
std::string slipLine(int shortRaceId, const Bet &bet, int64_t cost)
{
    return "Race #" + std::to_string(shortRaceId) + ": " + formatDollars(cost) + " " + betTypeName(bet.type)
        + " on " + picksText(bet);
}

} // namespace qms::race
