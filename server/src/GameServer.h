#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include <QString>

#include "Db.h"
#include "Rng.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"

namespace qms {

// The whole game server without any networking: database, clock, random source, scripts and the
// world timer. EmbeddedServer puts it behind HTTP on its own thread; tests may also call it directly.
class GameServer
{
public:
    struct Settings
    {
        QString dbPath;
        quint32 seed = 0; // 0: seeded from the clock
        double timeScale = 1.0;
        QString demoPassword; // empty: a random one on first start
        int passwordIterations = 0; // 0: the default work factor
        bool fixedClock = false;    // tests: the clock stands until advanced
        qint64 startMs = 0;         // with fixedClock: its start (0 = now)
        int raceStepsPerTick = 0;   // 0: every due race status change in one tick
        int raceTickMicros = 0;     // 0: no time limit for a tick's races
        bool localOnly = false;     // listens on loopback only: its players sit at this machine
    };

    GameServer();
    ~GameServer();

    bool open(const Settings &settings);
    QString error() const { return m_error; }

    // A request for a path under the server root ("/tarrow/login.php", "/terms_privacy.php").
    HttpAnswer handle(const QString &path, const QByteArray &query, const QByteArray &body);

    // handle() in three steps: prepare() and answer() may run on any thread at any time (they
    // decode, hash and write); only run() needs the game to itself.
    struct Pending
    {
        std::optional<Router::Call> call; // a game script; otherwise a site page or nothing
        QString path;
        QByteArray query;
        HttpAnswer page;
    };
    Pending prepare(const QString &path, const QByteArray &query, const QByteArray &body,
                    const QByteArray &peer = {}) const;
    void run(Pending &pending);
    static HttpAnswer answer(Pending &pending);
    // All steps of one request from a network front, holding `lock` only while the game runs
    // (slow steps such as password hashing run without it).
    HttpAnswer serve(const QString &path, const QByteArray &query, const QByteArray &body, const QByteArray &peer,
                     std::mutex &lock);
    // Moves the world to the clock's time (races, timers).
    void tick();
    // Advances a fixed clock and runs the world timer.
    void advance(qint64 ms);

    Router &router() { return m_router; }
    ServerContext &context() { return m_ctx; }
    ServerClock &clock() { return m_clock; }
    Db &db() { return m_db; }
    Rng &rng() { return m_rng; }
    const Settings &settings() const { return m_settings; }

    // The demo player's password when this start created it with a random one (shown once).
    QString generatedDemoPassword() const { return m_generatedDemoPassword; }
    static QString demoUser() { return QStringLiteral("demo"); }
    // A one-time sign-in token for the demo player (the client's offline play).
    QString issueDemoToken();

private:
    bool setUp(const Settings &settings);

    Settings m_settings;
    Db m_db;
    ServerClock m_clock;
    Rng m_rng;
    ServerContext m_ctx;
    Router m_router;
    QString m_error;
    QString m_generatedDemoPassword;
    qint64 m_lastHousekeeping = 0;
};

} // namespace qms
