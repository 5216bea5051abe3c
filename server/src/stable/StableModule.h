#pragma once

namespace qms {

class Router;
struct ServerContext;

// Stables and horse care scripts and their tables. Registered once when the server opens its database.
void registerStableModule(Router &router, ServerContext &ctx);
// Advances stable timers (feeding, training, foals) to the clock's time. Called by the world timer.
void tickStableModule(ServerContext &ctx);

} // namespace qms
