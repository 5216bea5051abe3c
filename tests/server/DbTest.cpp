/*
 * Tests the SQLite wrapper, and the game server on top of it, through their public calls. The
 * first group drives qms::Db alone on a new file in a temporary directory. The router tests then
 * register small scripts on a GameServer, call them in-process with the demo player's token and
 * read the database back to see which changes were kept. Form decoding and the mode bits of the
 * database files are covered as well.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include "Db.h"
#include "GameServer.h"
#include "Router.h"

namespace {

// The directory is declared before the database, so the database is destroyed first and lets go of
// its file before the directory is deleted.
class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so tests can rely on table
        // t being there at version 1.
        ASSERT_TRUE(db.open(dir.filePath(QStringLiteral("t.sqlite"))));
        ASSERT_TRUE(db.migrate(QStringLiteral("t"), {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"}));
    }
    QTemporaryDir dir;
    qms::Db db;
};

TEST_F(DbFixture, MigrationsApplyOnceAndOnlyNewSteps)
{
    EXPECT_EQ(db.schemaVersion(QStringLiteral("t")), 1);
    // The list restates step one and adds step two. Running step one again would fail because t
    // already exists, so a true result shows that it was skipped.
    ASSERT_TRUE(db.migrate(QStringLiteral("t"), {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)", "ALTER TABLE t ADD COLUMN w INTEGER"}));
    EXPECT_EQ(db.schemaVersion(QStringLiteral("t")), 2);
    // exec returns the number of rows changed. The insert can only work if the ALTER step really
    // added column w.
    EXPECT_EQ(db.exec("INSERT INTO t(v, w) VALUES(?, ?)", QStringLiteral("a"), 5), 1);
    // A failing step leaves the version where it was and its changes undone.
    EXPECT_FALSE(db.migrate(QStringLiteral("t"), {"", "", "CREATE TABLE u(x); CREATE TABLE broken(("}));
    // The failing list has three entries against a version of 2, so only its third is new. That
    // step creates u before its second statement fails to parse.
    EXPECT_EQ(db.schemaVersion(QStringLiteral("t")), 2);
    EXPECT_EQ(db.value(-1, "SELECT COUNT(*) FROM sqlite_master WHERE name='u'"), 0);
}

TEST_F(DbFixture, BoundTextIsDataNotSql)
{
    // Pasted between quotes, this text would close the literal and drop the table. Bound to a
    // placeholder it has to come back character for character, both as a stored value and as a
    // search value.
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
    // The row 'kept' from the outer level and the row 'inner' make 2.
    EXPECT_EQ(db.value(-1, "SELECT COUNT(*) FROM t"), 2);
    {
        qms::Db::Transaction outer(db);
        db.exec("INSERT INTO t(v) VALUES('lost')");
        {
            // Leaving this scope uncommitted spoils the whole nest. The outer commit below then
            // returns false, and both new rows vanish, so the count stays at 2.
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
    // Both loops use the same SQL text. If they shared one prepared statement, starting the inner
    // loop would reset the outer cursor; three rows inside three rows must give 9 pairs.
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
    // Writes through the request's own context, so the change belongs to the transaction of the
    // running call. The scripts below capture this lambda by reference and may only be called
    // while it is in scope.
    auto setCash = [](qms::Request &req, qint64 v) { req.ctx.db.exec("UPDATE players SET cash=? WHERE id=?", v, req.playerId); };
    r.add(QStringLiteral("t-refuse.php"), [&](qms::Request &req, qms::Reply &out) {
        setCash(req, 1);
        // The write comes before the refusal on purpose: there has to be something to undo.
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
    // The refused reply still reports cash, and it must be the value after the rollback, not the 1
    // that the script wrote.
    EXPECT_EQ(refused.json.str("cash").toLongLong(), before);
    qms::Reply failed = r.call(QStringLiteral("t-throw.php"), {{QStringLiteral("tok"), tok}});
    // The exception must not leave call(); it has to become a reply with some message, whose
    // wording is left open.
    EXPECT_FALSE(failed.json.str("message").isEmpty());
    EXPECT_EQ(game.db().value(-1, "SELECT cash FROM players WHERE username='demo'"), before);

    qms::Reply ok = r.call(QStringLiteral("t-ok.php"), {{QStringLiteral("tok"), tok}});
    EXPECT_EQ(ok.json.str("cash"), QStringLiteral("3")); // generic fields come after the change
    // Two notices turn message into an array, with msgtype running parallel to it: index 1 holds
    // the "5" given with the second notice.
    ASSERT_TRUE(ok.json["message"].isArray());
    EXPECT_EQ(ok.json["message"].size(), 2u);
    EXPECT_EQ(ok.json["msgtype"].at(1).str(), QStringLiteral("5"));

    // Query-style answers repeat the message key.
    ok.setQueryText(true);
    // The first notice has no type but still gets an empty msgtype, which keeps the two repeated
    // keys paired by position.
    EXPECT_TRUE(ok.body().contains("message=first&message=second&msgtype=&msgtype=5"));
}

TEST(RequestParams, FormDecodingAndStrictNumbers)
{
    QTemporaryDir dir;
    qms::GameServer game;
    qms::Request req(game.context(), QStringLiteral("x.php"));
    // In a, the plus becomes a space and %2B a plus, and the later a=ignored loses to the first
    // value. The bare flag counts as present without an equals sign.
    req.addEncoded("a=1+2%2B3&b=%E2%82%AC&a=ignored&flag&c=-7&d=12abc&e=%20 42&f=99999999999999999999");
    EXPECT_EQ(req.param(QStringLiteral("a")), QStringLiteral("1 2+3"));
    EXPECT_EQ(req.param(QStringLiteral("b")), QString::fromUtf8("\u20ac"));
    EXPECT_TRUE(req.has(QStringLiteral("flag")));
    EXPECT_EQ(req.integer(QStringLiteral("c"), -10, 10), -7);
    // The same -7 that integer() takes within -10 to 10 is refused as an id.
    EXPECT_FALSE(req.id(QStringLiteral("c")));
    EXPECT_FALSE(req.integer(QStringLiteral("d")));
    EXPECT_EQ(req.integer(QStringLiteral("e")), 42);
    // Twenty digits do not fit in 64 bits. The value is refused, not cut down to the largest
    // number.
    EXPECT_FALSE(req.integer(QStringLiteral("f")));
    EXPECT_FALSE(req.integer(QStringLiteral("missing")));
}

// A failed write on a full disk can make SQLite roll the whole transaction back by itself. What
// the handler does next must not run on its own outside any transaction and be kept.
class FailingWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qms::GameServer::Settings s;
        s.dbPath = dir.filePath(QStringLiteral("world.sqlite"));
        s.seed = 3;
        s.demoPassword = QStringLiteral("pw");
        s.passwordIterations = 100;
        s.fixedClock = true;
        ASSERT_TRUE(game.open(s)) << qPrintable(game.error());
        tok = game.issueDemoToken();
        // Read after open() has created the demo player; the tests compare later balances with
        // this one.
        before = cash();
    }
    qint64 cash() { return game.db().value(-1, "SELECT cash FROM players WHERE username='demo'"); }
    qms::Reply call(const char *script) { return game.router().call(QString::fromLatin1(script), {{QStringLiteral("tok"), tok}}); }

    QTemporaryDir dir;
    qms::GameServer game;
    QString tok;
    qint64 before = 0;
};

TEST_F(FailingWrites, AHandlerStopsOnceSQLiteHasRolledItsTransactionBack)
{
    game.router().add(QStringLiteral("t-lost.php"), [](qms::Request &req, qms::Reply &out) {
        req.ctx.db.exec("UPDATE players SET cash=cash-500 WHERE id=?", req.playerId);
        // What SQLite does on its own after some write failures (full disk, I/O error).
        sqlite3_exec(req.ctx.db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        // With the transaction gone, SQLite is back in autocommit, where a write is permanent by
        // itself. If these two got through, the marker row would stay and cash would end 1000
        // above the start, since the 500 was already given back.
        req.ctx.db.exec("INSERT INTO world_meta(key, value) VALUES('lost', '1')");
        req.ctx.db.exec("UPDATE players SET cash=cash+1000 WHERE id=?", req.playerId);
        out.success();
    });
    const qms::Reply r = call("t-lost.php");
    // The script ends in success(), but the reply must not claim it once the work is lost.
    EXPECT_FALSE(r.json.has("success"));
    EXPECT_FALSE(r.json.str("message").isEmpty());
    EXPECT_EQ(cash(), before);
    EXPECT_EQ(game.db().value(0, "SELECT COUNT(*) FROM world_meta WHERE key='lost'"), 0);
    // The connection is usable again afterwards.
    EXPECT_EQ(game.db().exec("UPDATE players SET cash=cash+1 WHERE username='demo'"), 1);
    EXPECT_EQ(cash(), before + 1);
}

TEST_F(FailingWrites, AFullDiskAndAReadOnlyDatabaseSaySo)
{
    game.router().add(QStringLiteral("t-grow.php"), [](qms::Request &req, qms::Reply &out) {
        req.ctx.db.exec("UPDATE players SET cash=cash+7 WHERE id=?", req.playerId);
        // Like most handlers, it does not look at each write's result.
        for (int i = 0; i < 64; ++i)
            req.ctx.db.exec("INSERT INTO world_meta(key, value) VALUES(?, ?)", QStringLiteral("pad%1").arg(i),
                            QString(4000, u'x'));
        out.success();
    });
    const qint64 pages = game.db().value(0, "PRAGMA page_count");
    ASSERT_GT(pages, 0);
    // The cap equals the present size, so the file cannot grow by even one page. The script's 64
    // rows of 4000 characters, about 256,000 in total, must run into it.
    ASSERT_TRUE(game.db().script(QStringLiteral("PRAGMA max_page_count=%1").arg(pages).toUtf8().constData()));
    const qms::Reply full = call("t-grow.php");
    EXPECT_FALSE(full.json.has("success"));
    EXPECT_TRUE(full.json.str("message").contains(QStringLiteral("disk is full"))) << full.json.str("message").toStdString();
    // The 7 added before the inserts has to be undone with them.
    EXPECT_EQ(cash(), before);

    // The cap is lifted first, so that the next failure can only come from query_only.
    ASSERT_TRUE(game.db().script("PRAGMA max_page_count=1000000; PRAGMA query_only=1"));
    game.router().add(QStringLiteral("t-write.php"), [](qms::Request &req, qms::Reply &out) {
        req.ctx.db.exec("UPDATE players SET cash=cash+7 WHERE id=?", req.playerId);
        out.success();
    });
    const qms::Reply ro = call("t-write.php");
    EXPECT_FALSE(ro.json.has("success"));
    EXPECT_TRUE(ro.json.str("message").contains(QStringLiteral("read-only"))) << ro.json.str("message").toStdString();
    ASSERT_TRUE(game.db().script("PRAGMA query_only=0"));
    EXPECT_EQ(cash(), before);
}

TEST(DbFile, TheWorldFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    qms::Db db;
    const QString path = dir.filePath(QStringLiteral("world.sqlite"));
    ASSERT_TRUE(db.open(path));
    ASSERT_TRUE(db.script("CREATE TABLE x(a); INSERT INTO x VALUES(1);"));
    // The -wal file exists because of the write above, and it is checked while db is still open,
    // since SQLite normally deletes it when the last connection closes.
    for (const QString &f : {path, path + QStringLiteral("-wal")}) {
        struct stat st{};
        ASSERT_EQ(::stat(f.toUtf8().constData(), &st), 0) << f.toStdString();
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
}

} // namespace
