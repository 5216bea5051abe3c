/*
 * Wraps one SQLite connection with self-returning statements, nested transactions, schema
 * migrations and background checkpoints. Db::prepare() lends a statement from its cache as a
 * Query, which binds, steps and gives it back when destroyed. A failing step reports to
 * Db::statementFailed(), which inside a transaction either lets the caller carry on or throws
 * DbAborted; after that prepare() refuses statements until end() closes the outermost scope. The
 * Checkpointer has its own thread and connection and is woken by commits of the main one.
 */
#include "Db.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include "platform/Log.h"

namespace qms {

// ---- Query ----------------------------------------------------------------------------------

Query::Query(Db *db, sqlite3_stmt *stmt, bool cached, const std::string *sql)
    : m_db(db), m_stmt(stmt), m_sql(sql), m_cached(cached), m_ok(stmt != nullptr)
{
}

Query::Query(Query &&o) noexcept
    : m_db(o.m_db), m_stmt(o.m_stmt), m_sql(o.m_sql), m_cached(o.m_cached), m_ok(o.m_ok),
      m_nextPos(o.m_nextPos)
{
    // Only one Query may own a statement: with the source emptied, its destructor releases nothing
    // and the statement goes back to the cache once.
    o.m_stmt = nullptr;
}

Query &Query::operator=(Query &&o) noexcept
{
    if (this != &o) {
        // The statement held so far must go back before its pointer is overwritten, or it would be
        // neither cached nor finalized.
        release();
        m_db = o.m_db;
        m_stmt = o.m_stmt;
        m_sql = o.m_sql;
        m_cached = o.m_cached;
        m_ok = o.m_ok;
        m_nextPos = o.m_nextPos;
        o.m_stmt = nullptr;
    }
    return *this;
}

Query::~Query() { release(); }

void Query::release()
{
    if (!m_stmt)
        return;
    // The reset ends a read that was not stepped to its end; left open, it would pin an old
    // snapshot and keep checkpoints from finishing. Clearing the bindings frees the copied text
    // and blobs and keeps old values out of the next use.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (m_cached && m_db)
        m_db->giveBack(m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

static bool checkBind(int rc) { return rc == SQLITE_OK; }

Query &Query::bindInt(int pos, qint64 v)
{
    // After the first failed bind m_ok stays false, later binds are skipped, and next() and run()
    // refuse to step, so a statement never runs with part of its values.
    if (m_stmt)
        m_ok = m_ok && checkBind(sqlite3_bind_int64(m_stmt, pos, v));
    return *this;
}

Query &Query::bindReal(int pos, double v)
{
    if (m_stmt)
        m_ok = m_ok && checkBind(sqlite3_bind_double(m_stmt, pos, v));
    return *this;
}

Query &Query::bind(int pos, const QString &v)
{
    if (m_stmt) {
        // The UTF-8 copy dies at the end of this block, so SQLITE_TRANSIENT has SQLite take its
        // own. A null QString is stored as empty text; SQL NULL needs the nullptr overload.
        const QByteArray u = v.toUtf8();
        m_ok = m_ok && checkBind(sqlite3_bind_text(m_stmt, pos, u.constData(), int(u.size()), SQLITE_TRANSIENT));
    }
    return *this;
}

Query &Query::bind(int pos, const QByteArray &v)
{
    if (m_stmt)
        m_ok = m_ok && checkBind(sqlite3_bind_blob(m_stmt, pos, v.constData(), int(v.size()), SQLITE_TRANSIENT));
    return *this;
}

Query &Query::bind(int pos, std::nullptr_t)
{
    if (m_stmt)
        m_ok = m_ok && checkBind(sqlite3_bind_null(m_stmt, pos));
    return *this;
}

// After the last row ok() is still true, after an error it is false. Stop at the first false:
// SQLite restarts a finished statement when it is stepped again.
bool Query::next()
{
    if (!m_stmt || !m_ok)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        // Set before the report, because statementFailed() may throw and not return here.
        m_ok = false;
        if (m_db)
            m_db->statementFailed("step");
    }
    return false;
}

bool Query::run()
{
    if (!m_stmt || !m_ok)
        return false;
    int rc;
    // Rows a statement does return are stepped past and dropped, so that it runs to completion.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        m_ok = false;
        if (m_db)
            m_db->statementFailed("run");
    }
    return m_ok;
}

// NULL also reads as 0 here, as does a Query without a statement; only isNull() tells NULL from a
// stored zero.
qint64 Query::i64(int col) const { return m_stmt ? sqlite3_column_int64(m_stmt, col) : 0; }
double Query::f64(int col) const { return m_stmt ? sqlite3_column_double(m_stmt, col) : 0.0; }
bool Query::isNull(int col) const { return !m_stmt || sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
int Query::columns() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

QString Query::str(int col) const
{
    if (!m_stmt)
        return {};
    // The text is fetched before its size, so that the byte count is that of the UTF-8 form. NULL
    // gives a null QString.
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, col)) : QString();
}

QByteArray Query::blob(int col) const
{
    if (!m_stmt)
        return {};
    const void *b = sqlite3_column_blob(m_stmt, col);
    return b ? QByteArray(static_cast<const char *>(b), sqlite3_column_bytes(m_stmt, col)) : QByteArray();
}

// ---- Db -------------------------------------------------------------------------------------

class Db::Checkpointer
{
public:
    static constexpr int kPages = 1000; // SQLite's own threshold for its automatic checkpoint

    explicit Checkpointer(sqlite3 *own) : m_db(own), m_thread([this] { run(); }) {}
    ~Checkpointer()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stop = true;
        }
        // Stopping wins over a checkpoint that is due but not begun; one already running is
        // finished before join() returns. Only then may the connection it uses be closed.
        m_wake.notify_one();
        m_thread.join();
        sqlite3_close_v2(m_db);
    }
    // After each commit of the main connection (SQLite's WAL hook).
    static int afterCommit(void *self, sqlite3 *, const char *, int pages)
    {
        // This runs on the committing thread, so it just sets a flag. Commits that arrive during a
        // checkpoint share that flag and lead to one further pass, not one each.
        if (pages >= kPages) {
            auto *c = static_cast<Checkpointer *>(self);
            {
                std::lock_guard<std::mutex> hold(c->m_lock);
                c->m_due = true;
            }
            c->m_wake.notify_one();
        }
        return SQLITE_OK;
    }

private:
    void run()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_wake.wait(hold, [this] { return m_stop || m_due; });
                if (m_stop)
                    return;
                m_due = false;
            }
            // Passive: never waits for the main connection, which may go on writing meanwhile.
            sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
    }

    sqlite3 *m_db;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_due = false;
    bool m_stop = false;
    // Declared last because the thread starts in the constructor and at once uses the lock,
    // condition and flags above.
    std::thread m_thread;
};

Db::Db() = default;
Db::~Db() { close(); }

bool Db::open(const QString &path)
{
    close();
    const QByteArray p = path.toUtf8();
    // The file holds password hashes: readable by its owner only (SQLite gives its journal files
    // the same mode).
    const int fd = ::open(p.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    // An exclusive create succeeds only for a new file, which SQLite then opens as an empty
    // database. An existing file has its group and other bits removed instead: 0644 & 077 is 044,
    // so the mode becomes 0644 & 0700 = 0600.
    if (fd >= 0) {
        ::close(fd);
    } else {
        struct stat st{};
        if (::stat(p.constData(), &st) == 0 && (st.st_mode & 077))
            ::chmod(p.constData(), st.st_mode & 0700);
    }
    const QFileInfo fi(path);
    if ((fi.exists() && !fi.isWritable()) || !QFileInfo(fi.absolutePath()).isWritable()) {
        m_error = QStringLiteral("The game database %1 is read-only: the server needs to write to it and to its folder.")
                      .arg(path);
        return false;
    }
    // One server owns the file for its life (the log's checkpoints use a second connection, so
    // SQLite's exclusive mode cannot say so).
    m_ownerFd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    // The lock lasts as long as this descriptor stays open. It does not wait, and it also turns
    // away a second Db on the same file within this process.
    if (m_ownerFd >= 0 && ::flock(m_ownerFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_ownerFd);
        m_ownerFd = -1;
        m_error = QStringLiteral("The game database %1 is in use by another server.").arg(path);
        return false;
    }
    if (sqlite3_open_v2(p.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails: the message is read from it
        // first, then close() frees it.
        setError("open");
        close();
        return false;
    }
    // SQLite falls back to read-only access when it cannot open the file for writing and still
    // reports success, hence the separate question.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        m_error = QStringLiteral("The game database %1 is read-only: the server needs to write to it.").arg(path);
        close();
        return false;
    }
    static std::atomic<quint64> serials{0};
    m_serial = ++serials;
    sqlite3_busy_timeout(m_db, 2000);
    // A page cache that holds a big world (up to 64 MB, grown only as used), so that the world
    // tick reads its horses from memory, not the file. Statement journals in memory too: on
    // disk one costs a temporary file for every update of a horse's indexed columns.
    if (!script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
                "PRAGMA cache_size=-65536; PRAGMA temp_store=MEMORY;"
                "CREATE TABLE IF NOT EXISTS schema_versions(module TEXT PRIMARY KEY, version INTEGER NOT NULL);"))
        return false;
    // The log goes back into the file from a second connection; without one SQLite does it
    // itself, inside a commit.
    sqlite3 *own = nullptr;
    if (sqlite3_open_v2(p.constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(own, 2000);
        m_checkpointer = std::make_unique<Checkpointer>(own);
        // Installing a hook replaces SQLite's automatic checkpoint on this connection. If the
        // second connection fails to open, no hook is set, the automatic one stays, and open()
        // still succeeds.
        sqlite3_wal_hook(m_db, &Checkpointer::afterCommit, m_checkpointer.get());
    } else {
        sqlite3_close_v2(own);
    }
    return true;
}

void Db::close()
{
    if (m_ownerFd >= 0) {
        ::close(m_ownerFd);
        m_ownerFd = -1;
    }
    if (!m_db)
        return;
    // The hook holds a bare pointer to the Checkpointer, so it is removed before that object is
    // destroyed.
    sqlite3_wal_hook(m_db, nullptr, nullptr);
    m_checkpointer.reset();
    for (auto &[sql, list] : m_cache)
        for (sqlite3_stmt *s : list)
            sqlite3_finalize(s);
    // This frees the key strings that live Query objects point to, so each Query must be gone
    // before close().
    m_cache.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_txDepth = 0;
    m_txFailed = false;
    m_txLost = false;
}

void Db::setError(const char *where)
{
    m_error = QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "no database"));
    qCWarning(lcServer) << "database" << m_error;
}

void Db::statementFailed(const char *where)
{
    setError(where);
    // The mask keeps the primary code: an extended write error such as 778 becomes 10,
    // SQLITE_IOERR.
    m_lastCode = sqlite3_errcode(m_db) & 0xff;
    if (m_txDepth <= 0)
        return;
    // A refused value (a constraint) is the handler's to deal with; a failing disk or database is
    // not: the transaction is given up and the handler stops, so nothing half-done is kept.
    const bool storage = m_lastCode == SQLITE_FULL || m_lastCode == SQLITE_IOERR || m_lastCode == SQLITE_READONLY
                         || m_lastCode == SQLITE_CORRUPT || m_lastCode == SQLITE_NOMEM || m_lastCode == SQLITE_CANTOPEN
                         || m_lastCode == SQLITE_NOTADB;
    if (storage || sqlite3_get_autocommit(m_db)) {
        // If the transaction is still open, m_txLost stays false and end() sends the ROLLBACK. A
        // constraint error that leaves it open does not get here: the caller just sees false or
        // -1.
        m_txLost = sqlite3_get_autocommit(m_db) != 0;
        m_txFailed = m_txStopped = true;
        throw DbAborted(m_error.toStdString(), failureMessage());
    }
}

QString Db::failureMessage() const
{
    if (m_lastCode == SQLITE_FULL)
        return QStringLiteral("The server's disk is full, so that change could not be saved.");
    if (m_lastCode == SQLITE_READONLY)
        return QStringLiteral("The game database is read-only, so that change could not be saved.");
    return QStringLiteral("The server could not save that change. Please try again.");
}

Query Db::prepare(const char *sql)
{
    if (!m_db)
        return {};
    // Inside a transaction that SQLite has already rolled back, a statement would run on its own
    // and be kept: stop here instead.
    if (m_txDepth > 0 && (m_txLost || m_txStopped || sqlite3_get_autocommit(m_db))) {
        m_txLost = m_txLost || sqlite3_get_autocommit(m_db);
        m_txFailed = m_txStopped = true;
        throw DbAborted("the transaction was given up after a storage failure", failureMessage());
    }
    auto it = m_cache.find(std::string_view(sql));
    // Map nodes do not move, so a Query can keep a pointer to its key while other statements are
    // added.
    if (it == m_cache.end())
        it = m_cache.emplace(sql, std::vector<sqlite3_stmt *>{}).first;
    if (!it->second.empty()) {
        sqlite3_stmt *s = it->second.back();
        // Taken out while in use, so the same SQL can be open twice, each time with its own
        // statement.
        it->second.pop_back();
        return Query(this, s, true, &it->first);
    }
    sqlite3_stmt *s = nullptr;
    // Only the first statement in the text is compiled; several at once need script(). A failure
    // gives a Query whose run() returns false, so exec() returns -1.
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        setError("prepare");
        return Query(this, nullptr, false, nullptr);
    }
    return Query(this, s, true, &it->first);
}

void Db::giveBack(const std::string *sql, sqlite3_stmt *stmt)
{
    auto it = sql ? m_cache.find(*sql) : m_cache.end();
    // At most four idle statements are kept per SQL text: when five in use come back, the fifth is
    // finalized.
    if (it == m_cache.end() || it->second.size() >= 4)
        sqlite3_finalize(stmt);
    else
        it->second.push_back(stmt);
}

qint64 Db::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
int Db::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }
// Unlike changes(), this counts cascaded deletes: removing a player with two sessions and three
// items gives changes() 1 but moves this by 6.
qint64 Db::changeCount() const { return m_db ? qint64(sqlite3_total_changes64(m_db)) : 0; }

bool Db::script(const char *sql)
{
    if (!m_db)
        return false;
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        m_error = QString::fromUtf8(err ? err : "error");
        qCWarning(lcServer) << "database script" << m_error;
        sqlite3_free(err);
        return false;
    }
    return true;
}

int Db::schemaVersion(const QString &module)
{
    return int(value(0, "SELECT version FROM schema_versions WHERE module=?", module));
}

bool Db::migrate(const QString &module, const std::vector<const char *> &steps)
{
    const int have = schemaVersion(module);
    for (int i = have; i < int(steps.size()); ++i) {
        // Each step commits together with its version row. The early returns below leave this
        // scope uncommitted, so its destructor undoes the step and the recorded version stays as
        // it was.
        Transaction tx(*this);
        if (!script(steps[size_t(i)])) {
            m_error = QStringLiteral("migration %1 step %2: %3").arg(module).arg(i + 1).arg(m_error);
            return false;
        }
        if (exec("INSERT INTO schema_versions(module, version) VALUES(?, ?) "
                 "ON CONFLICT(module) DO UPDATE SET version=excluded.version", module, i + 1) < 0)
            return false;
        if (!tx.commit())
            return false;
    }
    return true;
}

bool Db::begin()
{
    // The depth is raised even if BEGIN then fails, so each begin() needs its end().
    if (m_txDepth++ > 0)
        return true;
    m_txFailed = false;
    m_txLost = m_txStopped = false;
    m_lastCode = 0;
    if (!m_db)
        return false;
    m_txStartChanges = changeCount();
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // No transaction: whatever the caller runs now must not be kept half-done.
        setError("begin");
        m_lastCode = sqlite3_errcode(m_db) & 0xff;
        m_txLost = m_txFailed = m_txStopped = true;
        return false;
    }
    return true;
}

bool Db::end(bool commit)
{
    if (m_txDepth <= 0)
        return false;
    if (!commit)
        m_txFailed = true;
    // An inner rollback only leaves its mark: depth goes from 2 to 1 and m_txFailed stays set, so
    // the outer end(true) takes it to 0, rolls back and returns false.
    if (--m_txDepth > 0)
        return !m_txFailed;
    const bool lost = m_txLost;
    m_txLost = m_txStopped = false;
    if (!m_db)
        return false;
    // Roll back only what is still open: SQLite may have rolled back on its own (full disk).
    if (m_txFailed) {
        if (!lost && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError("commit");
        m_lastCode = sqlite3_errcode(m_db) & 0xff;
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then be
        // refused.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// A failed BEGIN is not reported here; it shows as DbAborted from the next prepare(), or as false
// from commit().
Db::Transaction::Transaction(Db &db) : m_db(db) { m_db.begin(); }
Db::Transaction::~Transaction()
{
    if (!m_done)
        m_db.end(false);
}
bool Db::Transaction::commit()
{
    if (m_done)
        return false;
    // Set whatever the outcome, so that the destructor does not call end() a second time and lower
    // the depth of an enclosing scope. In a nested scope true means only that nothing has failed
    // so far; the outermost commit decides.
    m_done = true;
    return m_db.end(true);
}
void Db::Transaction::rollback()
{
    if (!m_done) {
        m_done = true;
        m_db.end(false);
    }
}

} // namespace qms
