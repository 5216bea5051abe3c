#pragma once

#include <string>

#include <QString>

#include "platform/Json.h"

namespace qms {

class Query;
struct ServerContext;

// Countries, computer-owned horses, and the horse record as every answer writes it.
namespace world {

// What "res-horse.php" asks to bring a frozen horse back.
constexpr qint64 kUnfreezeZelcoins = 50;

// Creates the countries and the computer-owned horses on first start. Idempotent.
bool seedWorld(ServerContext &ctx);

struct NewHorse
{
    qint64 owner = 0; // 0: the game's own horse
    int breeding = 0; // pedigree rating 0..31
    int gender = 0;   // 0: random; 1 mare, 2 gelding, 3 stallion
    int age = -1;     // days; -1: random racing age
    bool named = true;
};
// Makes a horse with the world's random source; returns its id (0 on failure).
qint64 makeHorse(ServerContext &ctx, const NewHorse &want);
QString randomHorseName(ServerContext &ctx);

void giveStarterHorse(ServerContext &ctx, qint64 playerId);
void giveDemoHorses(ServerContext &ctx, qint64 playerId);

// SELECT list (from "horses h LEFT JOIN players o ON o.id=h.owner_id") that writeHorse reads.
extern const char *const kHorseColumns;
// Writes one horse under a key prefix ("myh0", "h", ...) with the keys the client's runner reads.
void writeHorse(qm::Json &out, const std::string &prefix, const Query &row, qint64 viewerId, qint64 now);
// The items a horse wears in its two slots ("h" + id + "itemslot1id", ...), independent of prefix.
void writeHorseItems(ServerContext &ctx, qm::Json &out, qint64 horseId);
// Same, looked up by id; false when there is no such horse.
bool writeHorseById(ServerContext &ctx, qm::Json &out, const std::string &prefix, qint64 horseId, qint64 viewerId);

// Pedigree band of a requirement code: horses with breeding in [lo, hi] may race there.
struct Band
{
    int lo = 0, hi = 31;
};
Band bandFor(int creq);
// Airport tab of a requirement code, -1 for none.
int tabFor(int creq);

} // namespace world
} // namespace qms
