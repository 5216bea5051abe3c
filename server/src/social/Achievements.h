#pragma once

#include <QtGlobal>

namespace qms {

struct ServerContext;

namespace achievements {

enum class Kind { Wins = 1, Trainings = 2, Breedings = 3, Brushings = 4 };

// Counts n more of a kind for a player and awards the level achievements it reaches; an award is
// announced with the player's next answer (the generic message fields). Wins also count for the
// player's racing team this week. Cheap: one row per player.
void record(ServerContext &ctx, qint64 playerId, Kind kind, int n = 1);

} // namespace achievements
} // namespace qms
