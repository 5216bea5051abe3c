#pragma once

#include <span>

#include "protocol/AccountsScripts.h"
#include "protocol/BreedingScripts.h"
#include "protocol/ItemsScripts.h"
#include "protocol/RaceScripts.h"
#include "protocol/ServicesScripts.h"
#include "protocol/SocialScripts.h"
#include "protocol/StableScripts.h"
#include "protocol/WorldScripts.h"

namespace qm::proto {

// Every area's client scripts.
inline constexpr std::span<const char *const> kAllClientScripts[] = {
    accounts::kClientScripts, breeding::kClientScripts, items::kClientScripts, race::kClientScripts,
    services::kClientScripts, social::kClientScripts, stable::kClientScripts, world::kClientScripts,
};

} // namespace qm::proto
