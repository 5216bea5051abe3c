#pragma once

namespace qm {

class Navigator;

// Registers every panel the game has with the navigator (open, close, is-open by name).
void RegisterPanels(Navigator *nav);

// Start-up wiring: registers the panels and connects the few signals between panels that do not
// know each other. Called once at start-up; tests may call it again after resetting the navigator.
void WireGame();

} // namespace qm
