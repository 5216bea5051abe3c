#pragma once

#include <QString>

namespace qm {

// Static configuration. The three server bases come from --server, a setting, or the
// embedded server's address.
struct Config
{
    static inline bool facebook = false;
    static inline bool isDev = false;
    static inline QString appURL;
    static inline QString baseURL;
    static inline QString chatRoom = QStringLiteral("tarrow");
    static inline bool chatDisbled = false;
    static inline QString chatAPI;
    static inline const QString version = QStringLiteral("5.01");
    static constexpr int platform = 1;
    static constexpr float raceLengthScale = 1.6f;
    static inline int lowFPSDetected = 0;

    // The development server's site base; a setting may replace it.
    static inline QString devBaseURL = QStringLiteral("http://127.0.0.1:8088/");

    // Points every base at one server: site "<base>/", scripts "<base>/tarrow/", chat "<base>/chat/".
    static void SetServer(const QString &siteBase);
    static void SetDev();
    static bool HasServer() { return !appURL.isEmpty(); }
    // A page of the game's wiki on the site.
    static QString WikiURL(const QString &page) { return baseURL + QStringLiteral("wiki/") + page; }
};

} // namespace qm
