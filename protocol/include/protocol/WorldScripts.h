#pragma once

// Scripts of the world area: the name the client sends is the name the server routes.
namespace qm::proto::world {

// Every script of this area the client can send (the route test walks it).
inline constexpr const char *kClientScripts[] = {
    nullptr, // end marker; keeps the array valid while the area has no scripts
};

} // namespace qm::proto::world
