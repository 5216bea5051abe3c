#pragma once

#include <QtGlobal>

#include "protocol/Rules.h"

namespace qms {

class Router;
struct ServerContext;

namespace stable {

// Cooldowns in seconds and prices of the horse care and trade scripts.
inline constexpr qint64 kFeedWait = qm::proto::rules::kFeedWait;
inline constexpr qint64 kFeedPlusWait = qm::proto::rules::kFeedPlusWait;
inline constexpr qint64 kFeedPlusCost = 5000;
inline constexpr qint64 kTrainWait = qm::proto::rules::kTrainWait;
inline constexpr qint64 kBrushWait = qm::proto::rules::kBrushWait;
inline constexpr qint64 kSellNowWait = 86400;      // between two sales to the game
inline constexpr qint64 kPlayerBuyWait = 86400;    // one player horse per day
inline constexpr qint64 kLicenseDays = 7;
inline constexpr qint64 kQuoteSeconds = 600;       // a quote can be confirmed this long
inline constexpr qint64 kEventWait = 6 * 3600;     // between two winter races of a player
inline constexpr int kMaxRating = 100;

// Market value and the game's own offer for a horse.
qint64 marketPrice(int breeding, int strength, int endurance, int wins);
qint64 sellNowPrice(int breeding, int strength, int endurance, int wins);
// Stud fee limits by pedigree rating, and the fixed Zelcoin fee above rating 30.
qint64 studMin(int breeding);
qint64 studMax(int breeding);
qint64 fixedStudFee(int breeding);

void registerStableScripts(Router &router, ServerContext &ctx);

} // namespace stable
} // namespace qms
