#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Db.h"
#include "GameServer.h"
#include "Router.h"

namespace {

class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.open(dir.filePath(QStringLiteral("t.sqlite"))));
        ASSERT_TRUE(db.migrate(QStringLiteral("t"), {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"}));
    }
    QTemporaryDir dir;
    qms::Db db;
};

TEST_F(DbFixture, MigrationsApplyOnceAndOnlyNewSteps)
{
    EXPECT_EQ(db.schemaVersion(QStringLiteral("t")), 1);
    ASSERT_TRUE(db.migrate(QStringLiteral("t"), {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)", "ALTER TABLE t ADD COLUMN w INTEGER"}));
    EXPECT_EQ(db.schemaVersion(QStringLiteral("t")), 2);
    EXPECT_EQ(db.exec("INSERT INTO t(v, w) VALUES(?, ?)", QStringLiteral("a"), 5), 1);
    // A failing step leaves the version where it was and its changes undone.
    EXPECT_FALSE(db.migrate(QStringLiteral("t"), {"", "", "CREATE TABLE u(x); CREATE TABLE broken(("}));
    EXPECT_EQ(db.schemaVersion(QStringLiteral("t")), 2);
    EXPECT_EQ(db.value(-1, "SELECT COUNT(*) FROM sqlite_master WHERE name='u'"), 0);
}

TEST_F(DbFixture, BoundTextIsDataNotSql)
{
    const QString evil = QStringLiteral("x'); DROP TABLE t; --");
    EXPECT_EQ(db.exec("INSERT INTO t(v) VALUES(?)", evil), 1);
    EXPECT_EQ(db.text("SELECT v FROM t WHERE v=?", evil), evil);
    EXPECT_EQ(db.value(-1, "SELECT COUNT(*) FROM t"), 1);
    EXPECT_EQ(db.exec("INSERT INTO nope VALUES(1)"), -1); // errors are reported, not thrown
}

TEST_F(DbFixture, NestedTransactionsCommitOrRollBackAsOne)
{
    {
        qms::Db::Transaction outer(db);
        db.exec("INSERT INTO t(v) VALUES('kept')");
        {
            qms::Db::Transaction inner(db);
            db.exec("INSERT INTO t(v) VALUES('inner')");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db.value(-1, "SELECT COUNT(*) FROM t"), 2);
    {
        qms::Db::Transaction outer(db);
        db.exec("INSERT INTO t(v) VALUES('lost')");
        {
            qms::Db::Transaction inner(db); // goes out of scope without commit
            db.exec("INSERT INTO t(v) VALUES('lost too')");
        }
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(db.value(-1, "SELECT COUNT(*) FROM t"), 2);
}

TEST_F(DbFixture, SameStatementCanRunNestedWhileIterating)
{
    for (int i = 0; i < 3; ++i)
        db.exec("INSERT INTO t(v) VALUES(?)", QString::number(i));
    int pairs = 0;
    qms::Query outer = db.query("SELECT id FROM t ORDER BY id");
    while (outer.next()) {
        qms::Query inner = db.query("SELECT id FROM t ORDER BY id");
        while (inner.next())
            ++pairs;
    }
    EXPECT_EQ(pairs, 9);
}

// The router without HTTP: a refusal or a thrown error undoes what the script changed.
TEST(RouterTransactions, RefusalsAndFailuresRollBack)
{
    QTemporaryDir dir;
    qms::GameServer game;
    qms::GameServer::Settings s;
    s.dbPath = dir.filePath(QStringLiteral("w.sqlite"));
    s.seed = 3;
    s.demoPassword = QStringLiteral("pw");
    s.passwordIterations = 100;
    s.fixedClock = true;
    ASSERT_TRUE(game.open(s)) << qPrintable(game.error());
    auto &r = game.router();
    auto setCash = [](qms::Request &req, qint64 v) { req.ctx.db.exec("UPDATE players SET cash=? WHERE id=?", v, req.playerId); };
    r.add(QStringLiteral("t-refuse.php"), [&](qms::Request &req, qms::Reply &out) {
        setCash(req, 1);
        out.refuse(QStringLiteral("no"));
    });
    r.add(QStringLiteral("t-throw.php"), [&](qms::Request &req, qms::Reply &) {
        setCash(req, 2);
        throw std::runtime_error("boom");
    });
    r.add(QStringLiteral("t-ok.php"), [&](qms::Request &req, qms::Reply &out) {
        setCash(req, 3);
        out.notice(QStringLiteral("first"));
        out.notice(QStringLiteral("second"), QStringLiteral("5"));
    });
    const QString tok = game.issueDemoToken();
    const qint64 before = game.db().value(-1, "SELECT cash FROM players WHERE username='demo'");

    qms::Reply refused = r.call(QStringLiteral("t-refuse.php"), {{QStringLiteral("tok"), tok}});
    EXPECT_EQ(refused.json.str("message"), QStringLiteral("no"));
    EXPECT_EQ(refused.json.str("cash").toLongLong(), before);
    qms::Reply failed = r.call(QStringLiteral("t-throw.php"), {{QStringLiteral("tok"), tok}});
    EXPECT_FALSE(failed.json.str("message").isEmpty());
    EXPECT_EQ(game.db().value(-1, "SELECT cash FROM players WHERE username='demo'"), before);

    qms::Reply ok = r.call(QStringLiteral("t-ok.php"), {{QStringLiteral("tok"), tok}});
    EXPECT_EQ(ok.json.str("cash"), QStringLiteral("3")); // generic fields come after the change
    ASSERT_TRUE(ok.json["message"].isArray());
    EXPECT_EQ(ok.json["message"].size(), 2u);
    EXPECT_EQ(ok.json["msgtype"].at(1).str(), QStringLiteral("5"));

    // Query-style answers repeat the message key.
    ok.setQueryText(true);
    EXPECT_TRUE(ok.body().contains("message=first&message=second&msgtype=&msgtype=5"));
}

TEST(RequestParams, FormDecodingAndStrictNumbers)
{
    QTemporaryDir dir;
    qms::GameServer game;
    qms::Request req(game.context(), QStringLiteral("x.php"));
    req.addEncoded("a=1+2%2B3&b=%E2%82%AC&a=ignored&flag&c=-7&d=12abc&e=%20 42&f=99999999999999999999");
    EXPECT_EQ(req.param(QStringLiteral("a")), QStringLiteral("1 2+3"));
    EXPECT_EQ(req.param(QStringLiteral("b")), QString::fromUtf8("\u20ac"));
    EXPECT_TRUE(req.has(QStringLiteral("flag")));
    EXPECT_EQ(req.integer(QStringLiteral("c"), -10, 10), -7);
    EXPECT_FALSE(req.id(QStringLiteral("c")));
    EXPECT_FALSE(req.integer(QStringLiteral("d")));
    EXPECT_EQ(req.integer(QStringLiteral("e")), 42);
    EXPECT_FALSE(req.integer(QStringLiteral("f")));
    EXPECT_FALSE(req.integer(QStringLiteral("missing")));
}

} // namespace
