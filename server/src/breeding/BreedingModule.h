#pragma once

namespace qms {

class Router;
struct ServerContext;

// Stud farm, breeding, the horse designer and stable painter scripts, and the world's ageing and
// renewal of its own horses (tables: columns birthday_ms and next_foal_at of horses).
bool registerBreedingModule(Router &router, ServerContext &ctx);
// Called by the world timer: ages horses and renews the game's own horses when due.
void tickBreedingModule(ServerContext &ctx);

namespace breeding {
void registerStudScripts(Router &router);
void registerDesignScripts(Router &router);
} // namespace breeding

} // namespace qms
