#pragma once

namespace qms {

class Router;
struct ServerContext;

// The city hall's passport: the e-mail address a player registers with the account (players.email).
bool registerCityModule(Router &router, ServerContext &ctx);

} // namespace qms
