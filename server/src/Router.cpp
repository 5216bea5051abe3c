/*
 * Decodes form parameters, builds replies as JSON or query text, and takes a script call from its
 * raw bytes to its answer. handle() shows the order a Call needs: prepare(), run(), then runSlow()
 * and resume() while slow work is pending, and answer() last. Two shortcuts spare the handler: a
 * request with a "chc" seen before gets the first answer from the replay cache, and
 * answerFromSnapshot() repeats a kept answer while the world's generation is unchanged. Handlers
 * run inside a transaction that is rolled back when the reply is a refusal.
 */
#include "Router.h"

#include <cstdio>
#include <exception>

#include <QUrl>

#include "Db.h"
#include "ReplayCache.h"
#include "Secrets.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "platform/Log.h"

namespace qms {

// ---- Request --------------------------------------------------------------------------------

QString Request::decode(QByteArray piece)
{
    // Form encoding writes spaces as "+"; percent-decoding alone would keep them.
    piece.replace('+', ' ');
    // Plus signs are replaced before percent-decoding, so an encoded plus survives: "a+b%2Bc"
    // becomes "a b+c".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(piece));
}

// The first value of a name wins: "a=1&a=2" keeps 1, and since prepare() adds the query before the
// body, the query beats the body. A pair is cut at its first "=", so a value may hold more of
// them; a name without "=" gets a null value.
void Request::addEncoded(const QByteArray &encoded)
{
    for (const QByteArray &pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        const QString name = decode(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decode(pair.mid(eq + 1));
        if (!name.isEmpty() && !m_params.contains(name))
            m_params.insert(name, value);
    }
}

std::optional<qint64> Request::integer(const QString &name, qint64 min, qint64 max) const
{
    const auto it = m_params.constFind(name);
    if (it == m_params.cend())
        return std::nullopt;
    const QString t = it->trimmed();
    // The largest qint64 has 19 digits. A minus sign counts towards the 19 characters too, so a
    // negative number may have 18 digits at most.
    if (t.isEmpty() || t.size() > 19)
        return std::nullopt;
    for (int i = 0; i < t.size(); ++i)
        if (!t[i].isDigit() && !(i == 0 && t[i] == u'-'))
            return std::nullopt;
    // The conversion still has to catch what the loop lets through: a lone "-", or 19 digits
    // beyond the qint64 range.
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return v;
}

// ---- Reply ----------------------------------------------------------------------------------

namespace {
// Folds the hash to a bit number from 0 to 4095; bit 130, for example, is bit 2 of word 2 in
// m_seen.
size_t keyBit(std::string_view key) { return std::hash<std::string_view>{}(key) & 4095; }
} // namespace

// Avoids searching the members for each new key. A clear bit proves the key absent, so it can be
// appended; a set bit may be another key with the same hash bits, so json.set() has to look. The
// loop first marks members that were written to json directly, as notice() does; without it such a
// key could be appended twice.
void Reply::put(std::string_view key, qm::Json value)
{
    const auto &members = json.members();
    for (; m_indexed < members.size(); ++m_indexed) {
        const size_t b = keyBit(members[m_indexed].key);
        m_seen[b >> 6] |= uint64_t(1) << (b & 63);
    }
    const size_t b = keyBit(key);
    if (m_seen[b >> 6] & (uint64_t(1) << (b & 63))) {
        json.set(key, std::move(value)); // maybe present: replaces it or appends
    } else {
        m_seen[b >> 6] |= uint64_t(1) << (b & 63);
        json.add(std::string(key), std::move(value));
    }
    m_indexed = json.members().size();
}

void Reply::set(std::string_view key, double v, int decimals)
{
    set(key, QString::number(v, 'f', decimals));
}

// The first text stays a plain string and the second turns it into an array: "a", then "b", gives
// ["a","b"]. The old value is copied into the list before json.set() replaces it, because `have`
// points into json.
static void appendText(qm::Json &json, std::string_view key, const QString &text)
{
    const qm::Json *have = json.find(key);
    if (!have) {
        json.set(key, qm::Json(text));
        return;
    }
    qm::Json list = qm::Json::array();
    if (have->isArray())
        list = *have;
    else
        list.push(qm::Json(have->str()));
    list.push(qm::Json(text));
    json.set(key, std::move(list));
}

// Both keys grow by one text per call, so the n-th message goes with the n-th msgtype.
void Reply::notice(const QString &message, const QString &msgtype)
{
    appendText(json, "message", message);
    appendText(json, "msgtype", msgtype);
}

void Reply::refuse(const QString &message, const QString &msgtype)
{
    // This flag, not the message, is what makes runHandler() roll back.
    m_refused = true;
    notice(message, msgtype);
}

QByteArray Reply::body() const
{
    if (!m_queryText)
        return json.toBytes();
    QByteArray out;
    auto put = [&out](const std::string &key, const QString &value) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(QString::fromStdString(key));
        out += '=';
        out += QUrl::toPercentEncoding(value);
    };
    // Query text has no arrays, so a list repeats its key: two messages become
    // "message=a&message=b".
    for (const auto &m : json.members()) {
        if (m.value.isArray()) {
            for (size_t i = 0; i < m.value.size(); ++i)
                put(m.key, m.value.at(i).str());
        } else {
            put(m.key, m.value.str());
        }
    }
    return out;
}

// ---- Router ---------------------------------------------------------------------------------

Router::Router(ServerContext &ctx) : m_ctx(ctx), m_replays(std::make_unique<ReplayCache>(kReplaySeconds)) {}

// Defined here because the unique_ptr needs the complete ReplayCache type to destroy it.
Router::~Router() = default;

void Router::add(const QString &script, Handler handler, Access access)
{
    m_routes.insert(script, Route{std::move(handler), access});
}

QByteArray Router::tokenKeyOf(const QString &token)
{
    // Tokens are 64 hex digits; anything else cannot name a session and is not worth hashing.
    return token.size() == 64 ? secrets::tokenKey(token) : QByteArray();
}

// Returns 0 for no player: a token of the wrong length, or no m_auth hook set.
qint64 Router::authenticate(const QString &token) const
{
    const QByteArray key = tokenKeyOf(token);
    return m_auth && !key.isEmpty() ? m_auth(key) : 0;
}

namespace {
// What makes two requests the same one: the script, its query without the token (a re-sent
// request may carry a newer token of the same player), the body and the session.
ReplayCache::Key replayKeyOf(const QString &script, const QByteArray &query, const QByteArray &body,
                             const QByteArray &tokenKey, bool withoutChc = false)
{
    QByteArray rest;
    rest.reserve(query.size());
    qsizetype from = 0;
    while (from <= query.size()) {
        qsizetype end = query.indexOf('&', from);
        if (end < 0)
            end = query.size();
        const QByteArrayView pair(query.constData() + from, end - from);
        // For "tok=ab&id=5&chc=9" the replay key uses "id=5&chc=9&". The snapshot key leaves out
        // "chc" as well and uses "id=5&", so requests that differ only there share one snapshot.
        // The order of the pairs counts.
        if (!pair.isEmpty() && pair != "tok" && !pair.startsWith("tok=")
            && !(withoutChc && (pair == "chc" || pair.startsWith("chc=")))) {
            rest += pair;
            rest += '&';
        }
        from = end + 1;
    }
    const QByteArray name = script.toUtf8();
    return ReplayCache::keyOf({name, rest, body, tokenKey});
}
} // namespace

Router::Call Router::prepare(const QString &script, const QByteArray &query, const QByteArray &body) const
{
    Call c(m_ctx, script);
    if (body.size() > kMaxBodyBytes || query.size() > kMaxBodyBytes) {
        // `decoded` stays false, so run() and answerFromSnapshot() leave the call alone and
        // answer() sends this refusal.
        c.out.refuse(QStringLiteral("That request is too large."));
        return c;
    }
    c.req.addEncoded(query);
    c.req.addEncoded(body);
    c.decoded = true;
    const auto route = m_routes.constFind(script);
    // Only player routes get a token key, and without one there is no snapshot for the call.
    if (route != m_routes.cend() && route->access == Access::Player) {
        c.tokenKey = tokenKeyOf(c.req.param(QStringLiteral("tok")));
        if (!c.tokenKey.isEmpty())
            c.snapshotKey = replayKeyOf(script, query, body, c.tokenKey, true);
    }
    if (route != m_routes.cend() && !c.req.param(QStringLiteral("chc")).isEmpty()) {
        // Looked up here, without the game: the same token means the same player.
        c.replayKey = replayKeyOf(script, query, body, c.tokenKey);
        c.replays = m_replays.get();
        std::shared_ptr<ReplayEntry> fresh;
        // A call that gets the fresh entry must reach answer(), which fills or drops it; otherwise
        // repeats of the request wait until their timeout.
        if (auto earlier = m_replays->find(c.replayKey, m_ctx.clock.now(), &fresh)) {
            c.replay = std::move(earlier);
            c.isReplay = true;
        } else {
            c.replay = std::move(fresh);
        }
    }
    return c;
}

// The handler's first stage. A refusal from admit() ends it without finish(), and since `failed`
// stays false, answer() remembers that refusal for a repeat.
void Router::run(Call &call)
{
    if (!call.decoded || call.isReplay)
        return;
    // Changes made since the last publish are counted first, so generationAtRun stands for the
    // world this handler is about to read.
    publish();
    call.changesAtRun = m_ctx.db.changeCount();
    call.generationAtRun = m_generation.load(std::memory_order_relaxed);
    if (!admit(call.req, call.out, &call.tokenKey))
        return;
    if (!runHandler(m_routes.constFind(call.req.script)->handler, call.req, call.out))
        call.failed = true;
    if (call.req.m_slow) {
        // The first stage's transaction is over, so its changes are published now; the generic
        // parts wait for resume().
        call.slowPending = true;
        publish();
        return;
    }
    finish(call.req, call.out);
    // The snapshot is taken after finish() so that it holds the generic parts too, and changes
    // made there also rule it out.
    keepSnapshot(call);
    publish();
}

// Raises the generation when the database's change count has moved, which makes all older
// snapshots stale at once. The release order pairs with the acquire in answerFromSnapshot().
void Router::publish()
{
    const qint64 changes = m_ctx.db.changeCount();
    if (changes != m_publishedChanges) {
        m_publishedChanges = changes;
        m_generation.fetch_add(1, std::memory_order_release);
    }
}

void Router::keepSnapshot(const Call &call)
{
    // Only an answer that changed nothing at all, so that running it again would read the same world.
    const Reply &out = call.out;
    if (out.m_keepUntil <= 0 || out.refused() || call.failed || call.req.playerId <= 0 || call.tokenKey.isEmpty()
        || m_ctx.db.changeCount() != call.changesAtRun || !m_ctx.db.seesOnlyCommitted())
        return;
    auto snap = std::make_shared<Snapshot>();
    snap->generation = call.generationAtRun;
    snap->untilMs = out.m_keepUntil;
    // A snapshot must not outlive the session it was made for, because answering from it skips
    // admit().
    if (m_sessionEnd)
        snap->untilMs = std::min(snap->untilMs, m_sessionEnd(call.tokenKey));
    if (snap->untilMs <= m_ctx.clock.nowMs())
        return;
    snap->playerId = call.req.playerId;
    snap->countdownStart = out.m_countdownStart;
    // Written once here: a repeat copies the text and puts in the countdown of its moment.
    const QByteArray body = out.body();
    if (!out.m_countdownKey.empty()) {
        const qm::Json *countdown = nullptr;
        for (const auto &m : out.json.members())
            if (m.key == out.m_countdownKey)
                countdown = &m.value;
        const std::string value = countdown && countdown->isString() ? countdown->text() : std::string();
        // Digits and minus signs need no JSON escaping, so the value can be looked for in the text
        // as it is.
        if (value.empty() || value.find_first_not_of("-0123456789") != std::string::npos)
            return;
        const QByteArray pair = '"' + QByteArray::fromStdString(out.m_countdownKey) + "\":\"" + QByteArray::fromStdString(value) + '"';
        // The search expects the pair without spaces and as a JSON string. A query-text body does
        // not match and is not kept.
        const qsizetype at = body.indexOf(pair);
        if (at < 0 || body.indexOf(pair, at + 1) >= 0)
            return; // not found once as written: not kept
        // This is the index of the closing quote. With the body {"left":"42"}, head becomes
        // {"left":" and tail becomes "} so that a new number fits between them.
        const qsizetype valueEnd = at + pair.size() - 1;
        snap->head = body.left(valueEnd - qsizetype(value.size()));
        snap->tail = body.mid(valueEnd);
    } else {
        // The tail stays null, which tells answerFromSnapshot() that there is no countdown to put
        // in.
        snap->head = body;
    }
    std::lock_guard<std::mutex> hold(m_snapLock);
    if (m_snapshots.size() >= 4096) { // stale ones pile up as the world moves on
        // Snapshots of other generations can no longer be used and go first. If the map is still
        // full, everything goes.
        std::erase_if(m_snapshots, [&](const auto &kept) { return kept.second->generation != snap->generation; });
        if (m_snapshots.size() >= 4096)
            m_snapshots.clear();
    }
    m_snapshots[call.snapshotKey] = std::move(snap);
}

// Answers without the handler or the database. On success the text is in call.encoded, which
// answer() prefers to the reply; on false the call is still ready for run().
bool Router::answerFromSnapshot(Call &call) const
{
    if (!call.decoded || call.isReplay || call.tokenKey.isEmpty())
        return false;
    std::shared_ptr<const Snapshot> snap;
    {
        std::lock_guard<std::mutex> hold(m_snapLock);
        const auto it = m_snapshots.find(call.snapshotKey);
        if (it == m_snapshots.end())
            return false;
        // The shared pointer keeps the snapshot alive after the lock is released, even if
        // keepSnapshot() replaces or clears it meanwhile.
        snap = it->second;
    }
    const qint64 now = m_ctx.clock.nowMs();
    if (snap->generation != m_generation.load(std::memory_order_acquire) || now >= snap->untilMs)
        return false;
    call.req.playerId = snap->playerId;
    if (snap->tail.isNull()) {
        call.encoded = snap->head;
        return true;
    }
    const qint64 countdown = countdownSeconds(snap->countdownStart, now);
    {
        std::lock_guard<std::mutex> hold(snap->lastLock);
        // Repeats within the same countdown second share one finished text.
        if (!snap->last.isNull() && snap->lastCountdown == countdown) {
            call.encoded = snap->last;
            return true;
        }
    }
    // A 64-bit number takes at most 20 characters with its sign, plus the closing zero.
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(countdown));
    QByteArray &body = call.encoded;
    body.reserve(snap->head.size() + n + snap->tail.size());
    body.append(snap->head).append(digits, n).append(snap->tail);
    // The text was built without the lock, so two threads may both build it; the later one simply
    // stores its own.
    std::lock_guard<std::mutex> hold(snap->lastLock);
    snap->last = body;
    snap->lastCountdown = countdown;
    return true;
}

// True when answer() would block on the first call's result, so a caller can move the waiting
// elsewhere.
bool Router::mustWait(const Call &call)
{
    return call.isReplay && call.replay && !call.replay->ready();
}

// Runs the slow part without a transaction. It is moved out and the member cleared, so it runs
// once; m_then stays for resume().
void Router::runSlow(Call &call)
{
    auto slow = std::move(call.req.m_slow);
    call.req.m_slow = nullptr;
    if (slow)
        slow();
}

// Runs the follow-up in a transaction of its own. The first stage is already committed, so a
// failure here does not undo it. No snapshot is kept on this path.
void Router::resume(Call &call)
{
    call.slowPending = false;
    auto then = std::move(call.req.m_then);
    call.req.m_then = nullptr;
    if (then && !runHandler(then, call.req, call.out))
        call.failed = true;
    finish(call.req, call.out);
    publish();
}

HttpAnswer Router::answer(Call &call)
{
    HttpAnswer a;
    if (call.isReplay) {
        // An empty result means the first call failed or took too long. The repeat is told to try
        // again and does not run the handler itself.
        if (auto first = call.replay->wait()) {
            a.body = *first;
            return a;
        }
        Reply r;
        r.refuse(QStringLiteral("The server could not complete that request. Please try again."));
        a.body = r.body();
        return a;
    }
    a.body = call.encoded.isNull() ? call.out.body() : call.encoded;
    if (call.replay) {
        // A failure is forgotten so that a retry runs again. A handler's own refusal is not a
        // failure: it is kept and repeated like any other answer.
        if (call.failed)
            call.replays->drop(call.replayKey, *call.replay);
        else
            call.replays->fill(call.replayKey, *call.replay, a.body);
    }
    return a;
}

// Does all stages on the calling thread, including any wait for an earlier copy of the request. It
// does not look at snapshots.
HttpAnswer Router::handle(const QString &script, const QByteArray &query, const QByteArray &body)
{
    Call c = prepare(script, query, body);
    run(c);
    while (needsSlow(c)) {
        runSlow(c);
        resume(c);
    }
    return answer(c);
}

// For calls from inside the server: no replay entry and no snapshot. A player route still needs
// "tok" among the params. Changes made here are published by the next run() of a Call.
Reply Router::call(const QString &script, const QHash<QString, QString> &params)
{
    Request req(m_ctx, script);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        req.set(it.key(), it.value());
    Reply out;
    run(req, out, nullptr);
    return out;
}

bool Router::admit(Request &req, Reply &out, const QByteArray *tokenKey)
{
    const auto route = m_routes.constFind(req.script);
    if (route == m_routes.cend()) {
        out.refuse(QStringLiteral("Unknown request."));
        return false;
    }
    // Names and values are measured after decoding, and before the session is looked up.
    for (auto it = req.params().cbegin(); it != req.params().cend(); ++it) {
        if (it.value().size() > kMaxParamChars || it.key().size() > 64) {
            out.refuse(QStringLiteral("That text is too long."));
            return false;
        }
    }
    if (route->access == Access::Player) {
        const QByteArray key = tokenKey ? *tokenKey : tokenKeyOf(req.param(QStringLiteral("tok")));
        // Without an m_auth hook the player is 0, so player routes refuse everybody.
        req.playerId = (!key.isEmpty() && m_auth) ? m_auth(key) : 0;
        if (req.playerId <= 0) {
            out.set("sesslost", "1");
            out.refuse(QStringLiteral("Your session has ended. Please sign in again."));
            return false;
        }
    }
    return true;
}

// Returns false for an exception or a failed commit, but true for a handler's own refusal, which
// is rolled back all the same. On failure the reply is replaced as a whole, so nothing half-built
// reaches the client.
bool Router::runHandler(const std::function<void(Request &, Reply &)> &handler, Request &req, Reply &out)
{
    bool failed = false;
    Db::Transaction tx(m_ctx.db);
    try {
        handler(req, out);
    } catch (const DbAborted &e) {
        // The database gave up the transaction (disk full, read-only): nothing of it was kept.
        qCWarning(lcServer) << req.script << "stopped:" << e.what();
        out = Reply();
        out.refuse(e.playerMessage());
        failed = true;
    } catch (const std::exception &e) {
        qCWarning(lcServer) << req.script << "failed:" << e.what();
        out = Reply();
        out.refuse(QStringLiteral("The server could not complete that request."));
        failed = true;
    } catch (...) {
        out = Reply();
        out.refuse(QStringLiteral("The server could not complete that request."));
        failed = true;
    }
    if (out.refused()) {
        tx.rollback();
    } else if (!tx.commit()) {
        out = Reply();
        out.refuse(m_ctx.db.failureMessage());
        failed = true;
    }
    // Nothing of this stage was kept, so the slow work and follow-up it asked for must not run.
    if (out.refused()) {
        req.m_slow = nullptr;
        req.m_then = nullptr;
    }
    return !failed;
}

// Adds the generic parts after the handler's transaction has ended. A refused reply gets them too,
// as long as a player was admitted.
void Router::finish(Request &req, Reply &out)
{
    if (req.playerId > 0 && !out.noGeneric() && m_generic)
        m_generic(req.playerId, out);
    if (req.playerId > 0 && !out.noGeneric())
        for (const auto &more : m_moreGeneric)
            more(req.playerId, out);
}

// The one-go form behind call(): the slow part runs right here between the two transactions, and
// finish() comes once at the end. If the follow-up fails, its refusal is already in `out`.
void Router::run(Request &req, Reply &out, const QByteArray *tokenKey)
{
    if (!admit(req, out, tokenKey))
        return;
    if (runHandler(m_routes.constFind(req.script)->handler, req, out) && req.m_slow) {
        auto slow = std::move(req.m_slow);
        auto then = std::move(req.m_then);
        req.m_slow = nullptr;
        req.m_then = nullptr;
        slow();
        if (then)
            runHandler(then, req, out);
    }
    finish(req, out);
}

} // namespace qms
