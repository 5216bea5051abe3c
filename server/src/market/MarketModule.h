#pragma once

namespace qms {

class Router;
struct ServerContext;

// The horse market: new horses bred by the game (kept as horses with alive 6 and a market_until
// time until someone buys them) and players' horses for sale (stud 3).
bool registerMarketModule(Router &router, ServerContext &ctx);

} // namespace qms
