#pragma once

#include <vector>

#include <QtGlobal>

namespace qms {

struct ServerContext;

// The world's horses grow older, and the game's own horses are replaced as they wear out.
namespace breeding {

// One day of age per game day for every horse in the stables, for sale or at the market; frozen
// horses keep their age. An unborn foal starts ageing at its birth.
void ageHorses(ServerContext &ctx);
// Once a game hour: computer horses at kComputerRetireAge days or kComputerRetireRaces races
// retire (unless in a race still to run) and a newborn of the same pedigree rating replaces each;
// every rating keeps at least its starting number of computer horses, and a computer stallion of
// every rating from 1 stands at stud.
void renewComputerHorses(ServerContext &ctx);
// New computer horses for a race that the world's horses cannot fill: rated within [minPed, maxPed]
// and meeting the race's restrictions. Fewer (possibly none) when no horse can meet them.
std::vector<qint64> freshComputerRunners(ServerContext &ctx, int minPed, int maxPed, int special1, int special2,
                                         int count);

} // namespace breeding
} // namespace qms
