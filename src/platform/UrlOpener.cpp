#include "platform/UrlOpener.h"

#include "platform/Log.h"

#include <QDesktopServices>
#include <QUrl>

namespace qm {

void DesktopUrlOpener::open(const QString &url)
{
    const QUrl u(url);
    // Only web and mail addresses: a server-sent link must not launch local files or programs.
    const QString scheme = u.scheme().toLower();
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        qCWarning(lcPlatform) << "refusing to open address with scheme" << scheme;
        return;
    }
    QDesktopServices::openUrl(u);
}

} // namespace qm
