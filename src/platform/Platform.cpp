/*
 * Holds the one process-wide set of services, whose pointers stay null until installDefault() or
 * other code fills them.
 */
#include "platform/Platform.h"

#include "platform/QtHttpClient.h"
#include "platform/Storage.h"
#include "platform/UrlOpener.h"

#include <QDir>
#include <QStandardPaths>
#include <QThreadPool>

namespace qm {

Platform &Platform::get()
{
    static Platform p;
    return p;
}

void Platform::installDefault(const QString &dataDir)
{
    Platform &p = get();
    p.dataDir = dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dataDir;
    // The folder is created before the settings store is given a path inside it.
    QDir().mkpath(p.dataDir);
    p.http = std::make_shared<QtHttpClient>();
    p.kv = std::make_shared<QSettingsStore>(p.dataDir + "/prefs.ini");
    p.credentials = std::make_shared<KeychainCredentialStore>(QStringLiteral("Quellmare"));
    p.urls = std::make_shared<DesktopUrlOpener>();
}

void Platform::limitPaintThreads()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}


} // namespace qm
