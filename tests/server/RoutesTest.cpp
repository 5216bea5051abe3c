// Every script the client can send has a route on the server.
#include <QString>

#include "ServerFixture.h"
#include "protocol/AllScripts.h"

namespace {

using Routes = ServerFixture;

TEST_F(Routes, EveryClientScriptIsRouted)
{
    int scripts = 0;
    server.runOnServer([&](qms::GameServer &game) {
        for (const auto &area : qm::proto::kAllClientScripts)
            for (const char *script : area) {
                ++scripts;
                EXPECT_TRUE(game.router().hasScript(QString::fromLatin1(script)))
                    << script << " is not routed";
            }
    });
    EXPECT_GT(scripts, 0);
}

// The science lab has no frozen horses yet: the picker's search gets an empty list, not an error.
TEST_F(Routes, FrozenHorseSearchAnswersAnEmptyList)
{
    const Answer login = post(QStringLiteral("login.php"), {{QStringLiteral("un"), QStringLiteral("demo")},
                                                            {QStringLiteral("pw"), QString::fromUtf8(kDemoPassword)}});
    ASSERT_TRUE(login.has("token")) << login.body.constData();
    const Answer a = post(QStringLiteral("get-frozen-horses-new.php?a=0&gr=2"), {}, login.str("token"));
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(a.has("cash")) << a.body.constData(); // a signed-in answer, not a refusal
    EXPECT_FALSE(a.has("message")) << a.body.constData();
    EXPECT_FALSE(a.has("myh0id"));
}

} // namespace
