#pragma once

#include <memory>

#include <QString>
#include <QUrl>

namespace qms {

// The game server run inside the client, on its own thread, on a free loopback port.
class EmbeddedServer
{
public:
    struct Options
    {
        QString dbPath;
        quint16 port = 0; // 0: any free port
        QString bindAddress = QStringLiteral("127.0.0.1");
        quint32 seed = 0; // 0: seeded from the clock
        double timeScale = 1.0;
        QString demoPassword;
    };

    EmbeddedServer();
    ~EmbeddedServer();
    // Starts and waits until the server listens. Returns the site base URL ("http://host:port/"),
    // or an empty URL with error() set.
    QUrl start(const Options &options);
    void stop();
    QString error() const { return m_error; }
    QUrl baseUrl() const { return m_base; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    QString m_error;
    QUrl m_base;
};

} // namespace qms
