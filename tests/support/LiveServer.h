#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

#include "core/Config.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Platform.h"
#include "platform/QtHttpClient.h"
#include "ui/common/GameMessage.h"

#include "quellmare/server/EmbeddedServer.h"
#include "support/FakePlatform.h"

// Runs the event loop until pred holds or the time is up. The limit is generous: a loaded CI
// machine can take seconds over a live request, and a passing wait never costs the limit.
template <typename Pred>
bool waitFor(Pred pred, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

// The client's real request layer against the game server on loopback, with a fresh world in a
// temporary folder and a message dialog to queue notices in.
class LiveServerTest : public ::testing::Test
{
protected:
    static constexpr const char *demoPassword = "meadow-test";

    // Extra start options (seed, fixed clock) before SetUp runs.
    virtual void configure(qms::EmbeddedServer::Options &) {}

    void SetUp() override
    {
        qm::installFakePlatform(dir.path());
        qm::Platform::get().http = std::make_shared<qm::QtHttpClient>();
        qms::EmbeddedServer::Options o;
        o.dbPath = dir.path() + "/world.sqlite";
        o.seed = 7;
        o.demoPassword = demoPassword;
        o.passwordIterations = 1000; // keep the hash cheap in tests
        configure(o);
        const QUrl base = server.start(o);
        ASSERT_FALSE(base.isEmpty()) << server.error().toStdString();
        qm::Config::SetServer(base.toString());
        qm::GameManager::ResetForTests();
        qm::GameMessage::ResetForTests();
        gm = qm::GameManager::instance();
        gm->Start();
        dialogView = std::make_unique<QQuickItem>();
        qm::GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
    }
    void TearDown() override
    {
        qm::GameMessage::ResetForTests();
        qm::GameManager::ResetForTests();
        server.stop();
    }
    // Signs in as the demo player without the password exchange.
    void signInAsDemo() { gm->player->auth_token = server.issueDemoToken(); }

    QTemporaryDir dir;
    qms::EmbeddedServer server;
    qm::GameManager *gm = nullptr;
    std::unique_ptr<QQuickItem> dialogView;
};
