#include "ServerFixture.h"

#include "protocol/AccountsScripts.h"
#include "protocol/BreedingScripts.h"
#include "protocol/WorldScripts.h"

// Every script these areas let the client send has a route on the server.
TEST_F(ServerFixture, BreedingWorldAndAccountScriptsAreRouted)
{
    const auto routed = [&](const char *s) {
        server.runOnServer([&](qms::GameServer &g) { EXPECT_TRUE(g.router().hasScript(QString::fromLatin1(s))) << s; });
    };
    for (const char *s : qm::proto::breeding::kClientScripts)
        routed(s);
    for (const char *s : qm::proto::world::kClientScripts)
        routed(s);
    for (const char *s : qm::proto::accounts::kClientScripts)
        routed(s);
}
