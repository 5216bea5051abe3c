#pragma once

namespace qm {

// Connects the subsystems that know nothing of each other: first views, map places, the panels
// the map closes, link routes and the hooks between panels. Called once at start-up.
void WireGame();

} // namespace qm
