#include "stable/StableModule.h"

#include "Db.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "stable/StableScripts.h"

namespace qms {

namespace {

// Per-player stable bookkeeping and the sale quotes the server has given out.
const std::vector<const char *> kStableSteps = {
    R"sql(
CREATE TABLE stable_players(
    player_id INTEGER PRIMARY KEY,
    license_until INTEGER NOT NULL DEFAULT 0,
    last_buy INTEGER NOT NULL DEFAULT 0,
    next_event INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE sale_quotes(
    player_id INTEGER NOT NULL,
    horse_id INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    price INTEGER NOT NULL,
    expires INTEGER NOT NULL,
    PRIMARY KEY(player_id, horse_id, kind)
);
)sql",
};

} // namespace

void registerStableModule(Router &router, ServerContext &ctx)
{
    ctx.db.migrate(QStringLiteral("stable"), kStableSteps);
    stable::registerStableScripts(router, ctx);
}

void tickStableModule(ServerContext &ctx)
{
    // Quotes nobody confirmed in time are of no further use.
    ctx.db.exec("DELETE FROM sale_quotes WHERE expires<?", ctx.clock.now());
}

} // namespace qms
