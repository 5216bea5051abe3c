#pragma once

#include <optional>

#include <QtGlobal>

namespace qms {

class Db;
class Router;
struct ServerContext;

// Internal to the items module: its script groups and what they share.
namespace items {

void registerItemScripts(Router &router, ServerContext &ctx);
void registerShopScripts(Router &router, ServerContext &ctx);
void registerScienceScripts(Router &router, ServerContext &ctx);

void ensurePlayer(Db &db, qint64 playerId);

// Server-priced actions: the price quoted to this player for this thing, confirmed once and in time.
enum QuoteKind : int { RepairOne = 1, RepairAll = 2, Science = 3 };
inline constexpr qint64 kQuoteSeconds = 600;
enum class QuoteCheck { Ok, Missing, Changed, Stale };

void giveQuote(Db &db, qint64 playerId, int kind, qint64 ref, int sub, qint64 price, int currency, qint64 now);
// `echoed` is what the client sent back. Ok uses the quote up; Stale means the quote was right but
// the price has moved since (the caller quotes again); Missing and Changed are refusals.
QuoteCheck takeQuote(Db &db, qint64 playerId, int kind, qint64 ref, int sub, std::optional<qint64> echoed,
                     qint64 price, int currency, qint64 now);

} // namespace items
} // namespace qms
