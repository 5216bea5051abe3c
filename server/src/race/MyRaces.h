#pragma once

namespace qms {

class Router;
struct ServerContext;

namespace race {

// The player's own races across every country: what is coming up and how the last ones went.
void registerMyRaces(Router &router, ServerContext &ctx);

} // namespace race
} // namespace qms
