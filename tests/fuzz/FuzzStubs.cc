// The readers reach the request layer only from PlayerData::UpdateItems, which the fuzz target
// never calls; these stand-ins keep the full manager (and its scenes and server) out of the link.
#include "core/GameManager.h"

#include <cstdlib>

namespace qm {

GameManager *GameManager::instance()
{
    std::abort();
}

void GameManager::RequestAPI(const QString &, Success, Failure, bool, const Form &, bool)
{
    std::abort();
}

} // namespace qm
