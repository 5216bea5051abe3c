#pragma once

#include <QString>

namespace qms {

class Db;
class Router;
struct ServerContext;

// Each module creates its tables and registers its scripts.
bool registerAccountsModule(Router &router, ServerContext &ctx);
bool registerWorldModule(Router &router, ServerContext &ctx);
bool registerItemsModule(Router &router, ServerContext &ctx);

// Seeds the demo player on first start; returns the password when it had to make one up.
QString seedDemoPlayer(ServerContext &ctx, const QString &password, bool *ok);
// Drops expired sessions and carries out deletion requests older than two weeks.
void accountHousekeeping(ServerContext &ctx);
// A fresh session for a player; the token itself is only ever returned, never stored.
QString openSession(ServerContext &ctx, qint64 playerId);
// Grants (or ends) VIP membership by user name; false when there is no such player.
bool setPlayerVip(Db &db, const QString &username, bool vip);

} // namespace qms
