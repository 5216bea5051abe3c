/*
 * Lets a player store an e-mail address on the account through a single script. The handler trims
 * the address, tests its shape, refuses one that another player's row holds, and only then writes
 * it and echoes it in a notice.
 */
#include "city/CityModule.h"

#include <QRegularExpression>

#include "Db.h"
#include "Router.h"
#include "ServerContext.h"
#include "protocol/AccountsScripts.h"

namespace qms {

namespace {

bool plausibleAddress(const QString &e)
{
    static const QRegularExpression re(QStringLiteral("^[^@\\s<>\"]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return e.size() <= 254 && re.match(e).hasMatch();
}

void activatePassport(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    const QString email = req.param(QStringLiteral("e")).trimmed();
    if (!plausibleAddress(email)) {
        out.refuse(QStringLiteral("Please enter a valid e-mail address."));
        return;
    }
    // An address signs in, so it can belong to one account only.
    if (db.value(0, "SELECT 1 FROM players WHERE email=? COLLATE NOCASE AND id<>?", email, req.playerId)) {
        out.refuse(QStringLiteral("That e-mail address is linked to another account."));
        return;
    }
    db.exec("UPDATE players SET email=? WHERE id=?", email, req.playerId);
    out.success();
    out.notice(QStringLiteral("Your passport is registered to %1.").arg(email));
}

} // namespace

bool registerCityModule(Router &router, ServerContext &)
{
    router.add(QString::fromLatin1(qm::proto::accounts::ActivatePassport), activatePassport);
    return true;
}

} // namespace qms
