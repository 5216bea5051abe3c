#pragma once

#include <memory>

#include <QString>

namespace qm {

class HttpClient;
class KeyValueStore;
class CredentialStore;
class UrlOpener;

// The services the game runs on. The app installs the real ones, tests install fakes
// (tests/support/FakePlatform.h).
struct Platform
{
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<KeyValueStore> kv;
    std::shared_ptr<CredentialStore> credentials;
    std::shared_ptr<UrlOpener> urls;
    QString dataDir; // folder for GameSettings.dat and every file the client keeps

    static Platform &get();
    // Real services; dataDir empty means the application's data folder.
    static void installDefault(const QString &dataDir = QString());
    // Qt's raster painter splits large blends over the global thread pool; for frames of our size
    // the hand-offs cost more CPU than they save and no frame gets faster. One worker keeps them cheap.
    static void limitPaintThreads();
};

} // namespace qm
