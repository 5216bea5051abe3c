#pragma once

#include <QString>
#include <QTemporaryDir>

#include "GameServer.h"

namespace qm::bench {

// A bench world: a fresh database in dir, seeded, cheap password hashing, the clock fixed at one
// start, so every run measures the same world.
inline qms::GameServer::Settings BenchWorldSettings(const QTemporaryDir &dir, quint32 seed = 99)
{
    qms::GameServer::Settings s;
    s.dbPath = dir.filePath(QStringLiteral("bench.sqlite"));
    s.seed = seed;
    s.demoPassword = QStringLiteral("bench");
    s.passwordIterations = 1000;
    s.fixedClock = true;
    s.startMs = 1'800'000'000'000;
    return s;
}

} // namespace qm::bench
