#pragma once

#include <string>

#include <QString>
#include <QtGlobal>

#include "platform/Json.h"

namespace qms {

class Db;
struct ServerContext;

// The races of the world in the database: schedule, entries, results, bets and the ticker.
//
// Tables: races (one row per race; due_ms is when its next status change is due, and for a run
// race when it is pruned), race_entries (the field: player entries from status 1, computer horses
// and barriers from 2, times and places from 3; name and colours copied when entries close),
// bets (settled=1 once decided with its payout, 2 once paid), race_activity (the ticker).
// A race's own seed decides its field and result, so redoing a rolled-back step gives the same race.
// horses.entered_race is kept for player horses: set on entry, cleared on scratch and when run.
namespace race {

bool migrateRaceSchema(Db &db);

// Real milliseconds of a span of world seconds at the server's time scale.
qint64 spanMs(const ServerContext &ctx, double worldSeconds);

// The world timer: keeps every country's schedule filled and moves due races on.
void advanceAll(ServerContext &ctx);
// Moves the due races of one country on, so an answer never shows a stale status.
void catchUpCountry(ServerContext &ctx, qint64 countryId);
// Makes sure the country has its upcoming races.
void scheduleCountry(ServerContext &ctx, qint64 countryId, int creq);

// Status changes of one race; each returns false when the race is not in the state it needs.
bool closeEntries(ServerContext &ctx, qint64 raceId); // 1 -> 2: field filled, odds set
bool decideRace(ServerContext &ctx, qint64 raceId); // 2 -> 3: times, dividends, bets settled
bool finishRace(ServerContext &ctx, qint64 raceId); // 3 -> 4: prizes, winnings, careers

// Takes a horse out of the race it is entered in while entries are open (a horse sold, set free
// or given away). A horse already in a closed field runs for the entry's owner. Returns the race id
// it left, 0 when none.
qint64 withdrawHorse(ServerContext &ctx, qint64 horseId);

// An instant race for one horse against weak computer horses, run and paid at once.
// Returns the race id, 0 when no field could be found.
qint64 runInstantRace(ServerContext &ctx, qint64 horseId, qint64 countryId);

// Writes a race under a prefix: the summary keys, and with `card` the entries (from status 2),
// their timing (from 3) and the results (3 and 4). `asStatus` > 0 overrides the status shown.
bool writeRace(
    ServerContext &ctx, qm::Json &out, const std::string &prefix, qint64 raceId, bool card, int asStatus = 0);

// Ticker lines of a country, newest first.
void writeActivity(ServerContext &ctx, qm::Json &out, qint64 countryId, int limit);
void addActivity(ServerContext &ctx, qint64 countryId, const QString &text);

} // namespace race
} // namespace qms
