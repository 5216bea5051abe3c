/*
 * Drives the horse panel's form tab against a server started inside the test process. The test
 * gives the platform a network HTTP client, starts the server on a database in a temporary folder
 * and signs in with its demo token. It loads the stables through the client and has the server run
 * six instant races for the first horse. The form is then opened at two window sizes and must list
 * those six runs without a QML warning. Singletons and caches are reset before the first request
 * and most of them again at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include "GameServer.h"
#include "quellmare/server/EmbeddedServer.h"
#include "race/RaceStore.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/FrameTicker.h"
#include "platform/Platform.h"
#include "platform/QtHttpClient.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/GameMessage.h"
#include "support/LiveServer.h"
#include "support/FakePlatform.h"
#include "support/QmlHost.h"

using namespace qm;

// The horse panel's form drawn from runs the substitute server ran and settled, wide and tall.
TEST(HorseFormServerView, TheFormOfAHorseThatRanOnTheServer)
{
    QTemporaryDir dir;
    installFakePlatform(dir.path());
    Platform::get().http = std::make_shared<QtHttpClient>();
    qms::EmbeddedServer server;
    qms::EmbeddedServer::Options o;
    // The database lives in the QTemporaryDir, which is declared before the server and therefore
    // outlives it.
    o.dbPath = dir.path() + "/world.sqlite";
    o.seed = 31;
    o.demoPassword = "form-view";
    o.passwordIterations = 1000;
    const QUrl base = server.start(o);
    ASSERT_FALSE(base.isEmpty()) << server.error().toStdString();
    Config::SetServer(base.toString());
    GameManager::ResetForTests();
    GameMessage::ResetForTests();
    RunnerData::ResetCacheForTests();
    RaceData::ResetCacheForTests();
    Stables::ResetForTests();
    RunnerDetail::ResetForTests();
    GameManager *gm = GameManager::instance();
    gm->player = std::make_shared<PlayerData>();
    PlayerData::SetSignedIn(gm->player);
    gm->player->auth_token = server.issueDemoToken();
    qint64 me = 0, country = 0;
    // Both locals are written through references and used right after the call, so this relies on
    // runOnServer returning only once the lambda has run.
    server.runOnServer([&](qms::GameServer &g) {
        me = g.db().value(0, "SELECT id FROM players WHERE username=?", server.demoUser());
        country = g.db().value(0, "SELECT country_id FROM players WHERE id=?", me);
    });
    gm->player->id = me;

    Stables *stables = Stables::instance();
    stables->Init();
    // The stable list arrives by HTTP after Init returns, and front() on an empty list would be
    // undefined, so the wait has to succeed first.
    ASSERT_TRUE(waitFor([&] { return !gm->player->runners.empty(); }));
    const RunnerPtr horse = gm->player->runners.front();
    server.runOnServer([&](qms::GameServer &g) {
        for (int i = 0; i < 6; ++i)
            qms::race::runInstantRace(g.context(), horse->id, country);
    });

    // The races were run once, before the loop, so both passes expect the same six runs. A width
    // of 1280 over a height of 720 gives the tag "wide", the swapped size gives "tall", and the
    // tag keeps the pictures apart.
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        const QString tag = size.width() > size.height() ? "wide" : "tall";
        std::unique_ptr<QQuickView> view;
        QStringList warnings;
        const QString failed = test::ShowQmlHost(view, warnings,
                                                 "import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
                                                 "RunnerDetailView {} Item {} Item {} Item {} }",
                                                 QUrl("qrc:/HorseFormServerHost.qml"), size);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        RunnerDetail *detail = RunnerDetail::instance();
        detail->Init(horse);
        detail->SelectTab(RunnerDetail::FormTab);
        RunnerDetailForm *form = detail->formPage();
        ASSERT_TRUE(waitFor([&] { return !form->loading(); }));
        EXPECT_EQ(form->runs().size(), 6u);
        // One small step of the frame ticker and a round of events let pending updates reach the
        // scene before it is grabbed.
        FrameTicker::instance().advance(0.02);
        QCoreApplication::processEvents();
        QString shots = qEnvironmentVariable("QM_SHOT_DIR");
        if (shots.isEmpty())
            shots = QDir::temp().filePath("quellmare-shots");
        QDir().mkpath(shots);
        view->grabWindow().save(QDir(shots).filePath("horse-form-server-" + tag + ".png"));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        // The panel is a singleton that outlasts this pass's view, so it is closed before the view
        // goes and opened again by Init in the next pass.
        detail->Close();
    }
    RunnerDetail::ResetForTests();
    Stables::ResetForTests();
    GameMessage::ResetForTests();
    GameManager::ResetForTests();
    server.stop();
}
