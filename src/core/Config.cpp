/*
 * Derives the three server addresses from one site base; blank input clears them together, which
 * makes HasServer false, and a missing final slash is added before joining.
 */
#include "core/Config.h"

namespace qm {

void Config::SetServer(const QString &siteBase)
{
    QString b = siteBase.trimmed();
    if (b.isEmpty()) {
        appURL.clear();
        baseURL.clear();
        chatAPI.clear();
        return;
    }
    if (!b.endsWith('/'))
        b += '/';
    baseURL = b;
    appURL = b + QStringLiteral("tarrow/");
    chatAPI = b + QStringLiteral("chat/");
}

void Config::SetDev()
{
    isDev = true;
    chatRoom = QStringLiteral("tarrowDev");
    SetServer(devBaseURL);
}

} // namespace qm
