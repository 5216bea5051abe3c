/*
 * Adds the breeding columns and indexes to the database, hooks the stud and design scripts into
 * the router, and passes each world tick on to ageing and renewal.
 */
#include "breeding/BreedingModule.h"

#include <vector>

#include "Db.h"
#include "ServerContext.h"
#include "breeding/WorldRenewal.h"

namespace qms {

namespace {

// Append new steps at the end; never edit a step that has shipped.
const std::vector<const char *> kSteps = {
    R"sql(
ALTER TABLE horses ADD COLUMN birthday_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE horses ADD COLUMN next_foal_at INTEGER NOT NULL DEFAULT 0;
CREATE INDEX horses_birthday ON horses(birthday_ms) WHERE alive IN (1,3,4,6);
CREATE INDEX horses_at_stud ON horses(stud, breeding) WHERE stud IN (1,2);
CREATE INDEX horses_living_name ON horses(name COLLATE NOCASE) WHERE alive IN (1,3,4);
CREATE INDEX horses_sire ON horses(sire);
CREATE INDEX horses_dam ON horses(dam);
)sql",
};

} // namespace

// Scripts are registered only after the migration succeeded, so none can be called while its
// columns are missing.
bool registerBreedingModule(Router &router, ServerContext &ctx)
{
    if (!ctx.db.migrate(QStringLiteral("breeding"), kSteps))
        return false;
    breeding::registerStudScripts(router);
    breeding::registerDesignScripts(router);
    return true;
}

// Ageing goes first, so renewal works on ages already brought up to date.
void tickBreedingModule(ServerContext &ctx)
{
    breeding::ageHorses(ctx);
    breeding::renewComputerHorses(ctx);
}

} // namespace qms
