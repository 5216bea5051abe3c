/*
 * Gives item tests a signed-in player, two of that player's living horses and full balances, then
 * lets them act over HTTP and check the outcome straight in the database. SetUp fills token, me
 * and horse, which call(), give() and the balance readers rely on. give() and rival() bypass the
 * scripts: they run a lambda on the server and carry its result out through a captured local.
 */
#pragma once

#include "Modules.h"
#include "ServerFixture.h"
#include "items/ItemsModule.h"

// The demo player signed in, with helpers to put items into storage and read them back.
class ItemsFixture : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        ASSERT_FALSE(token.isEmpty());
        me = dbValue("SELECT id FROM players WHERE username='demo'");
        horse = dbValue("SELECT id FROM horses WHERE owner_id=? AND alive=1 ORDER BY id LIMIT 1", me);
        // Both queries sort by id, so OFFSET 1 skips the row that became horse and the two ids
        // differ.
        other = dbValue("SELECT id FROM horses WHERE owner_id=? AND alive=1 ORDER BY id LIMIT 1 OFFSET 1", me);
        ASSERT_GT(horse, 0);
        dbExec("UPDATE players SET cash=1000000, cash2=1000, hbucks=5 WHERE id=?", me);
    }

    // An empty tok means the demo player, so a request without a session cannot be made through
    // this helper.
    Answer call(const QString &script, const QString &tok = {}) { return post(script, {}, tok.isEmpty() ? token : tok); }
    qint64 give(int catalogueId, int level = 1, int qty = 1, bool haystack = false, qint64 owner = 0)
    {
        qint64 id = 0;
        server.runOnServer([&](qms::GameServer &g) {
            qms::items::Delivery d;
            d.catalogueId = catalogueId;
            d.level = level;
            d.quantity = qty;
            d.haystack = haystack;
            // Owner 0 stands for the demo player. Tests expect the existing id when a stack grows,
            // and 0 for an unknown catalogue id.
            id = qms::items::deliver(g.context(), owner ? owner : me, d);
        });
        return id;
    }
    qint64 cash() { return dbValue("SELECT cash FROM players WHERE id=?", me); }
    qint64 cash2() { return dbValue("SELECT cash2 FROM players WHERE id=?", me); }
    qint64 tokens() { return dbValue("SELECT hbucks FROM players WHERE id=?", me); }
    qint64 cond(qint64 item) { return dbValue("SELECT cond FROM items WHERE id=?", item); }
    qint64 wornBy(qint64 item) { return dbValue("SELECT horse_id FROM items WHERE id=?", item); }
    // Another player with a session.
    QString rival(qint64 *id = nullptr)
    {
        QString tok;
        dbExec("INSERT INTO players(username, cash, country_id) VALUES('rival', 5000, 1)");
        server.runOnServer([&](qms::GameServer &g) {
            const qint64 pid = g.db().value(0, "SELECT id FROM players WHERE username='rival'");
            if (id)
                *id = pid;
            tok = qms::openSession(g.context(), pid);
        });
        return tok;
    }
    static QString n(qint64 v) { return QString::number(v); }

    QString token;
    qint64 me = 0, horse = 0, other = 0;
};
