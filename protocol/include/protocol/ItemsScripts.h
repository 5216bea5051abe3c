#pragma once

#include <array>

// Scripts of the items area: the name the client sends is the name the server routes.
namespace qm::proto::items {

inline constexpr char GetAllUserItems[] = "get-all-user-items.php";
// The science lab's frozen horses (the horse picker's search).
inline constexpr char GetFrozenHorses[] = "get-frozen-horses-new.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{GetAllUserItems, GetFrozenHorses};

} // namespace qm::proto::items
