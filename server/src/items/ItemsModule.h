#pragma once

#include <array>

#include <QString>
#include <QtGlobal>

#include "platform/Json.h"

namespace qms {

class Db;
class Router;
struct ServerContext;

// Items: the catalogue the server knows, storage, equipment, the blacksmith, the shop and the
// science lab. Other modules deliver items and golden hay through the functions below.
namespace items {

// Item kinds as the answers' "type" carries them.
enum Kind : int { NoKind = 0, Saddle = 1, Shoe = 2, Treat = 3, Brush = 4, Licence = 5, DnaCertificate = 10 };

// The kind of a catalogue id (101 a shoe, 401 a saddle, ...); NoKind for ids the game has not got.
int kindOf(int catalogueId);
// Saddles and shoes are single items that wear; everything else stacks.
inline bool isEquipment(int kind) { return kind == Saddle || kind == Shoe; }
// Golden hay a destroyed haystack item of this level turns into (0 for levels outside 1..5).
int hayValue(int level);
// Uses a fed treat gives: 10 for the everyday treats (ids below 160), 3 for the rest.
int treatUses(int catalogueId);

struct Delivery
{
    int catalogueId = 0;
    int level = 1;        // 1..6, saddles and shoes
    int quantity = 1;     // stacks only; equipment always arrives one by one
    bool haystack = false; // a golden-haystack find (saddles and shoes)
    std::array<qint64, 3> colours{}; // saddles: main, number, second colour (0xRRGGBB)
};
// Puts an item into the player's storage: a stack of the same id grows, equipment arrives new
// at full condition. Returns the item's row id (0 when the id is unknown or nothing was written).
// Runs inside the caller's transaction.
qint64 deliver(ServerContext &ctx, qint64 playerId, const Delivery &what);
// Writes one stored item under a prefix ("itm0") with the keys the client's item record reads.
void writeItem(ServerContext &ctx, qm::Json &out, const std::string &prefix, qint64 rowId);

// After a horse has run a race: its saddle and shoes wear, and the items that pay on a result
// pay the owner. Returns the extra prize money paid. Called by the race module in its transaction.
qint64 afterRace(ServerContext &ctx, qint64 horseId, qint64 ownerId, int place, qint64 prize, bool cupWin);

// Item equips the player has left today (the daily allowance is restored on a new day).
qint64 equipsLeft(ServerContext &ctx, qint64 playerId);

// Extra rating points a training session gains from the training saddle or shoe a horse wears
// (items 103, 401-407; 414 for horses of 20 days or more). Broken items give nothing.
int trainingBonus(ServerContext &ctx, qint64 horseId, int age);

} // namespace items

} // namespace qms
