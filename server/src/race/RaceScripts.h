#pragma once

namespace qms {

class Router;
struct ServerContext;

namespace race {

// The race, entry and betting scripts.
void registerRaceScripts(Router &router, ServerContext &ctx);

} // namespace race
} // namespace qms
