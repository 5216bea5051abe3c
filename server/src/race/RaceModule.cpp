/*
 * Sets up the race tables and hooks the race scripts into the router, then lets the world timer
 * push due races forward.
 */
#include "RaceModule.h"

#include "Db.h"
#include "ServerContext.h"
#include "platform/Log.h"
#include "race/BetSlips.h"
#include "race/MyRaces.h"
#include "race/RaceForm.h"
#include "race/RaceScripts.h"
#include "race/RaceStore.h"

namespace qms {

void registerRaceModule(Router &router, ServerContext &ctx)
{
    // Stops at the first migration that fails; the scripts below are registered either way.
    if (!race::migrateRaceSchema(ctx.db) || !race::migrateFormSchema(ctx.db) || !race::migrateBetSlips(ctx.db))
        qCWarning(lcServer) << "race tables could not be set up:" << ctx.db.lastError();
    race::registerRaceScripts(router, ctx);
    race::registerMyRaces(router, ctx);
    race::registerFormScripts(router);
    race::registerBetSlipScripts(router);
}

void tickRaceModule(ServerContext &ctx)
{
    race::advanceAll(ctx);
}

} // namespace qms
