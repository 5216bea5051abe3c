#pragma once

#include <QString>

namespace qms {

class Router;
struct ServerContext;

// Chat, friends, profiles, racing teams, the haystack, rankings, achievements, the advert reward,
// the help pages and the simulated players that keep an offline world social.
void registerSocialModule(Router &router, ServerContext &ctx);
// After the world and the demo player exist: the simulated players (idempotent).
void seedSocialWorld(ServerContext &ctx);
// The world timer: a simulated player's chat line now and then, the weekly team ranks. Cheap.
void tickSocialModule(ServerContext &ctx);

namespace social {
// Whether a script is the chat server's (served under the chat base path).
bool isChatScript(const QString &script);
} // namespace social

} // namespace qms
