#pragma once

#include <vector>

#include <QtGlobal>

#include "race/RaceEngine.h"

namespace qms {
class Db;
class Router;
}

// A player's bet slips: the odds a bet was taken at, and once its race is decided, what each
// winning combination paid and the sum returned.
namespace qms::race {

// The bets table's odds-at-placement column.
bool migrateBetSlips(Db &db);
// The card's odds of a race's field by horse number - 1 (barrier order).
std::vector<Odds> cardOdds(Db &db, qint64 raceId);
// "get-bet-slips.php?r=<race id>": the signed-in player's slips on that race.
void registerBetSlipScripts(Router &router);

} // namespace qms::race
