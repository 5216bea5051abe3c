#include "RaceModule.h"

namespace qms {

void registerRaceModule(Router &, ServerContext &) {}

void tickRaceModule(ServerContext &) {}

} // namespace qms
