#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QUrl>

namespace qms {

class GameServer;

// The game server run inside the client, on its own threads, on a free loopback port.
// Several threads share the listening port and speak HTTP; the game itself runs one request at a
// time under a lock, so its database and world never see two callers at once.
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
        int passwordIterations = 0; // 0: the default work factor
        bool fixedClock = false;    // tests: world time moves only through advance()
        qint64 startMs = 0;         // with fixedClock: the start time (0 = now)
        int tickMs = 250;           // world timer period in real time (ignored with fixedClock)
        int httpThreads = 0;        // threads that parse and answer HTTP; 0: up to 4, by cores
        // Race status changes per world tick on a running clock at time scale 1 (times the time
        // scale when faster), so that no tick keeps requests waiting long (0: all that are due).
        // A fixed clock always makes them all.
        int raceStepsPerTick = 4;
        // And the time a tick may spend on races (microseconds, scaled likewise; 0: no limit):
        // a busy world's changes carry over to the next tick instead of holding the game longer.
        int raceTickMicros = 2500;
        // Connection timeouts and cap (the body limit is the scripts' own). With fixedClock the
        // timeouts run on the fixed clock: advance() moves them.
        struct Limits
        {
            int requestTimeoutMs = 10'000; // from a request's first byte to its whole body
            int idleTimeoutMs = 30'000;    // a kept-alive connection with no request
            int maxConnections = 0;        // open at once; 0: by the descriptor limit
        } limits;
    };

    EmbeddedServer();
    ~EmbeddedServer();
    // Starts and waits until the server listens. Returns the site base URL ("http://host:port/"),
    // or an empty URL with error() set.
    QUrl start(const Options &options);
    void stop();
    QString error() const { return m_error; }
    QUrl baseUrl() const { return m_base; }
    // The game scripts' base ("http://host:port/tarrow/").
    QUrl appUrl() const;

    // Offline play signs in as the demo player with a fresh session token, so the client needs no
    // password for it. Empty when the server is not running.
    QString issueDemoToken();
    QString demoUser() const;
    // The demo password when this run knows it: given in the options, or made up on first start
    // (then it is shown once and only its hash is kept).
    QString demoPassword() const;

    // Runs code with the game to itself (tests, benchmarks): waits for the request in progress.
    void runOnServer(const std::function<void(GameServer &)> &fn);
    // Moves a fixed clock on and runs the world timer.
    void advance(qint64 ms);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    QString m_error;
    QUrl m_base;
};

} // namespace qms
