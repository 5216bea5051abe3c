#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Config.h"
#include "core/GameManager.h"
#include "app/Wiring.h"
#include "support/FakeHttpClient.h"
#include "support/FakePlatform.h"
#include "platform/Platform.h"
#include "platform/Storage.h"
#include "platform/UrlOpener.h"
#include "ui/common/Navigator.h"

// A fresh manager on fake services with its own data folder.
class CoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qm::installFakePlatform(dir.path());
        qm::Config::SetServer("http://game.test/");
        qm::GameManager::ResetForTests();
        gm = qm::GameManager::instance();
        // Every panel registered as in the game; a test may replace one with its own.
        qm::Navigator::instance()->resetForTests();
        qm::WireGame();
    }
    void TearDown() override { qm::GameManager::ResetForTests(); }

    qm::FakeHttpClient &http() { return *std::static_pointer_cast<qm::FakeHttpClient>(qm::Platform::get().http); }
    qm::MemoryCredentialStore &credentials()
    {
        return *std::static_pointer_cast<qm::MemoryCredentialStore>(qm::Platform::get().credentials);
    }
    qm::RecordingUrlOpener &urls() { return *std::static_pointer_cast<qm::RecordingUrlOpener>(qm::Platform::get().urls); }

    QTemporaryDir dir;
    qm::GameManager *gm = nullptr;
};
