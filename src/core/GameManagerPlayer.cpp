#include "core/GameManager.h"

namespace qm {

// Interim until the player record lands.
void GameManager::MakeEmptyPlayer() {}
QString GameManager::PlayerToken() const { return {}; }
bool GameManager::HandleGenericMessages(const Json &) { return true; }
void GameManager::SetCountryID(int) {}

} // namespace qm
