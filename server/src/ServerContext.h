#pragma once

#include <QString>

namespace qms {

class Db;
class ServerClock;
class Rng;
class Router;

// What every module of the server works with. One per server, used on the server thread only.
struct ServerContext
{
    Db &db;
    ServerClock &clock;
    Rng &rng;
    Router &router;
    double timeScale = 1.0; // 2 runs the world twice as fast
    QString dataDir;        // the database's folder (outbox lives here)
    int passwordIterations = 0; // password hash work factor; 0: the default
    // Race status changes one world tick may make (0: all that are due). Each holds the game for
    // about a millisecond, so a live server spreads a busy moment over several ticks; a request
    // still sees its own country brought up to date.
    int raceStepsPerTick = 0;
    // And the time (microseconds) one tick may spend on the races; what is left waits for the
    // next tick (0: no limit). At least one due status change is always made.
    int raceTickMicros = 0;
    // Listening on loopback only: whoever signs up sits at this machine, so notices may name
    // local folders (the outbox), which a public server keeps to itself.
    bool localOnly = false;

    // Real seconds for a span of world time, at least 1 ms worth.
    double scaled(double worldSeconds) const
    {
        const double s = timeScale > 0 ? worldSeconds / timeScale : worldSeconds;
        return s < 0.001 ? 0.001 : s;
    }
};

} // namespace qms
