#pragma once

#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

#include "Router.h"

namespace qms {

class Db;
struct ServerContext;

namespace social {

// Player text as other clients may show it: markup and backslashes neutralised (the chat and
// team log readers resolve backslash escapes, then read link tags), control characters dropped.
QString escapeText(const QString &raw);
// A link to a player's profile, the one markup our own lines carry.
QString userLink(qint64 playerId, const QString &escapedName);

// Weeks since the epoch (Monday 00:00 UTC starts a week).
qint64 weekOf(qint64 unixSeconds);

// The player's social row, created on first use.
void ensurePlayer(Db &db, qint64 playerId);
// Golden hay: the count the haystack spends; never below 0.
qint64 goldenHay(Db &db, qint64 playerId);
void addGoldenHay(Db &db, qint64 playerId, qint64 n);
bool isHardcore(Db &db, qint64 playerId);
bool areFriends(Db &db, qint64 a, qint64 b);
// A line of the player's activity list in the profile ("... <time>").
void addActivity(ServerContext &ctx, qint64 playerId, const QString &message);

// The generated avatar address of a player, relative to the site base.
QString avatarName(qint64 playerId, bool big);
// A small picture of our own for an avatar path ("/avatar/12.png"); nothing for another path.
std::optional<QByteArray> avatarPng(const QString &path);

void registerChatScripts(Router &router);
void registerFriendScripts(Router &router);
void registerTeamScripts(Router &router);
void registerRankingScripts(Router &router);
void registerAchievementScripts(Router &router);
void registerAdRewardScripts(Router &router);

// Adds a line to a country's chat room (the body already escaped or our own markup).
void postLine(ServerContext &ctx, qint64 room, qint64 playerId, const QString &name, const QString &escapedBody);

// A racing team's record keys under a prefix ("teamid", "tname", ... "tlr"); false when none.
bool writeTeam(ServerContext &ctx, Reply &out, const std::string &prefix, qint64 teamId);
// The team a player is in, 0 when none.
qint64 teamOf(Db &db, qint64 playerId);

// Team bookkeeping the timer does: last week's final ranks when a week ends.
void rollTeamWeek(ServerContext &ctx);
// Simulated players: seeding and their occasional lines.
void seedSimPlayers(ServerContext &ctx);
void tickSimPlayers(ServerContext &ctx);
// Achievement announcements waiting for a player's next answer.
void announceAchievements(ServerContext &ctx, qint64 playerId, Reply &out);
// The check number of an advert reward due at t.
int adCheckNumber(qint64 nextAdReward);

} // namespace social
} // namespace qms
