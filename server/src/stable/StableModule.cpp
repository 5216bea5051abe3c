#include "stable/StableModule.h"

namespace qms {

void registerStableModule(Router &, ServerContext &) {}
void tickStableModule(ServerContext &) {}

} // namespace qms
