#pragma once

namespace qms {

class Router;
struct ServerContext;

// Race scripts, betting and their tables. Registered once when the server opens its database.
void registerRaceModule(Router &router, ServerContext &ctx);
// Advances the races of every country to the clock's time. Called by the world timer.
void tickRaceModule(ServerContext &ctx);

} // namespace qms
