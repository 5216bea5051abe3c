#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace qms {

class Db;

// Thrown by a statement when SQLite has already given up the transaction it ran in (a full disk,
// a failed write), so that nothing more of the handler runs outside a transaction.
class DbAborted : public std::runtime_error
{
public:
    DbAborted(const std::string &what, QString playerMessage) : std::runtime_error(what), m_message(std::move(playerMessage)) {}
    QString playerMessage() const { return m_message; }

private:
    QString m_message;
};

// One prepared statement in use. Values are bound by position; text is never spliced into SQL.
// Cached statements are reset and handed back to the cache when the Query goes away.
class Query
{
public:
    Query() = default;
    Query(Query &&other) noexcept;
    Query &operator=(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    // Binding (1-based positions, or in order with add()).
    // Any integer type (int, long, int64_t, qint64, bool, ...) binds as a 64-bit integer.
    template<typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0> Query &bind(int pos, T v)
    {
        return bindInt(pos, qint64(v));
    }
    template<typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0> Query &bind(int pos, T v)
    {
        return bindReal(pos, double(v));
    }
    Query &bind(int pos, const QString &v);
    Query &bind(int pos, const QByteArray &v); // blob
    Query &bind(int pos, const char *v) { return bind(pos, QString::fromUtf8(v)); }
    Query &bind(int pos, std::nullptr_t);
    template<typename T> Query &add(const T &v) { return bind(++m_nextPos, v); }

    // Steps to the next row; false at the end or on error (see ok()).
    bool next();
    // Runs a statement that returns no rows; false on error.
    bool run();
    bool ok() const { return m_ok; }
    bool valid() const { return m_stmt != nullptr; }

    qint64 i64(int col) const;
    int i32(int col) const { return int(i64(col)); }
    double f64(int col) const;
    QString str(int col) const;
    QByteArray blob(int col) const;
    bool isNull(int col) const;
    int columns() const;

private:
    friend class Db;

// Thrown by a statement when SQLite has already given up the transaction it ran in (a full disk,
// a failed write), so that nothing more of the handler runs outside a transaction.
class DbAborted : public std::runtime_error
{
public:
    DbAborted(const std::string &what, QString playerMessage) : std::runtime_error(what), m_message(std::move(playerMessage)) {}
    QString playerMessage() const { return m_message; }

private:
    QString m_message;
};
    Query(Db *db, sqlite3_stmt *stmt, bool cached, const std::string *sql);
    void release();
    Query &bindInt(int pos, qint64 v);
    Query &bindReal(int pos, double v);

    Db *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    const std::string *m_sql = nullptr; // cache key when cached
    bool m_cached = false;
    bool m_ok = true;
    int m_nextPos = 0;
};

// The server's SQLite database: WAL, foreign keys, a statement cache and per-module migrations.
// One Db belongs to one thread (the server thread).
class Db
{
public:
    Db();
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString lastError() const { return m_error; }
    // What a player is told when a change could not be saved (full disk, read-only database).
    QString failureMessage() const;

    // Prepares (or takes from the cache) a statement and binds the arguments in order.
    template<typename... A> Query query(const char *sql, const A &...args)
    {
        Query q = prepare(sql);
        (q.add(args), ...);
        return q;
    }
    // Runs a statement with arguments; returns the number of changed rows, or -1 on error.
    template<typename... A> int exec(const char *sql, const A &...args)
    {
        Query q = query(sql, args...);
        return q.run() ? changes() : -1;
    }
    // First column of the first row, or the fallback when there is no row.
    template<typename... A> qint64 value(qint64 fallback, const char *sql, const A &...args)
    {
        Query q = query(sql, args...);
        return q.next() ? q.i64(0) : fallback;
    }
    template<typename... A> QString text(const char *sql, const A &...args)
    {
        Query q = query(sql, args...);
        return q.next() ? q.str(0) : QString();
    }

    Query prepare(const char *sql);
    qint64 lastInsertId() const;
    int changes() const;

    // Runs a script of statements without parameters (schema only).
    bool script(const char *sql);

    // Applies the steps of one module's schema that this database has not yet seen, each step in
    // its own transaction. Steps are only ever appended, never edited.
    bool migrate(const QString &module, const std::vector<const char *> &steps);
    int schemaVersion(const QString &module);

    // Nested use is allowed: only the outermost scope begins and commits; an inner rollback
    // marks the whole transaction for rollback.
    class Transaction
    {
    public:
        explicit Transaction(Db &db);
        ~Transaction(); // rolls back unless committed
        bool commit();
        void rollback();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

    private:
        Db &m_db;
        bool m_done = false;
    };

    sqlite3 *handle() const { return m_db; }
    // Different for every database opened in this process (for memos kept per database).
    quint64 serial() const { return m_serial; }
    // Moves with every row this connection changes (for memos that a write must void).
    qint64 changeCount() const;
    // True unless the open transaction has changed rows (which a rollback could still undo).
    bool seesOnlyCommitted() const { return m_txDepth == 0 || changeCount() == m_txStartChanges; }

private:
    friend class Query;
    void setError(const char *where);
    // After a failed step: notes the cause and stops when the transaction is gone.
    void statementFailed(const char *where);
    void giveBack(const std::string *sql, sqlite3_stmt *stmt);
    bool begin();
    bool end(bool commit);

    sqlite3 *m_db = nullptr;
    QString m_error;
    // Idle cached statements by SQL text; a statement in use is absent until given back.
    std::map<std::string, std::vector<sqlite3_stmt *>, std::less<>> m_cache; // found by the bare text
    int m_txDepth = 0;
    bool m_txFailed = false;
    bool m_txLost = false;    // SQLite rolled the transaction back by itself
    bool m_txStopped = false; // a storage failure: no more statements in this transaction
    int m_lastCode = 0;    // primary result code of the last failure
    quint64 m_serial = 0;
    qint64 m_txStartChanges = 0;
    // Copies the write-ahead log back into the file on a connection and thread of its own, so
    // that no commit waits for it (and no caller holding the game waits for its disk syncs).
    class Checkpointer;
    std::unique_ptr<Checkpointer> m_checkpointer;
    int m_ownerFd = -1; // holds the owner's lock on the file
};

} // namespace qms
