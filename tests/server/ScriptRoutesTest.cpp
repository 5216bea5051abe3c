#include "ServerFixture.h"

#include "protocol/AccountsScripts.h"
#include "protocol/BreedingScripts.h"
#include "protocol/WorldScripts.h"

// Every script these areas let the client send has a route on the server.
TEST_F(ServerFixture, BreedingWorldAndAccountScriptsAreRouted)
{
    for (const auto *list : {qm::proto::breeding::kClientScripts, qm::proto::world::kClientScripts,
                             qm::proto::accounts::kClientScripts})
        for (const char *const *s = list; *s; ++s)
            server.runOnServer([&](qms::GameServer &g) { EXPECT_TRUE(g.router().hasScript(QString::fromLatin1(*s))) << *s; });
}
