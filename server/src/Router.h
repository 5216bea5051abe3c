#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/Json.h"

namespace qms {

struct ServerContext;
class Reply;

// One script call: the script's query parameters and form fields (query first; the first of a
// repeated name wins), and the signed-in player once the token was checked.
class Request
{
public:
    Request(ServerContext &ctx, QString script) : ctx(ctx), script(std::move(script)) {}

    ServerContext &ctx;
    QString script;
    qint64 playerId = 0; // 0 until signed in; public scripts may set it (sign-in)
    QByteArray peer;     // the client's network address ("" when not over the network)

    bool has(const QString &name) const { return m_params.contains(name); }
    QString param(const QString &name, const QString &fallback = {}) const { return m_params.value(name, fallback); }
    // A whole decimal number within [min, max]; nothing for a missing, malformed or out-of-range value.
    std::optional<qint64> integer(const QString &name, qint64 min = 0, qint64 max = (qint64(1) << 53)) const;
    // A positive id.
    std::optional<qint64> id(const QString &name) const { return integer(name, 1); }
    const QHash<QString, QString> &params() const { return m_params; }

    // Adds url-encoded pairs ("+" is a space); names already present keep their first value.
    void addEncoded(const QByteArray &encoded);
    void set(const QString &name, const QString &value) { m_params.insert(name, value); }

    static QString decode(QByteArray piece);

    // For work that needs no world but takes long (password hashing): the handler returns after
    // calling this; `slow` then runs without the game lock, and `then` in a transaction of its
    // own with the game held again. Without a network front both simply run in order.
    void defer(std::function<void()> slow, std::function<void(Request &, Reply &)> then)
    {
        m_slow = std::move(slow);
        m_then = std::move(then);
    }

private:
    friend class Router;
    QHash<QString, QString> m_params;
    std::function<void()> m_slow;
    std::function<void(Request &, Reply &)> m_then;
};

// The answer of one script: a JSON object whose scalars are strings.
class Reply
{
public:
    Reply() : json(qm::Json::object()) {}

    qm::Json json;

    // Sets a key, replacing an earlier value of the same key.
    void set(std::string_view key, const QString &v) { put(key, qm::Json(v)); }
    void set(std::string_view key, const char *v) { put(key, qm::Json(v)); }
    void set(std::string_view key, qint64 v) { put(key, qm::Json(std::to_string(v))); }
    void set(std::string_view key, int v) { set(key, qint64(v)); }
    void set(std::string_view key, double v, int decimals);
    // Appends a repeated key (messages).
    void add(std::string key, const QString &v) { json.add(std::move(key), qm::Json(v)); }
    bool has(std::string_view key) const { return json.has(key); }

    // A refusal: the player sees the message; everything the script changed is rolled back.
    void refuse(const QString &message, const QString &msgtype = {});
    // A notice that goes with a successful answer.
    void notice(const QString &message, const QString &msgtype = {});
    void success() { set("success", "1"); }
    bool refused() const { return m_refused; }

    // Answer as URL-query-style text instead of JSON.
    void setQueryText(bool on) { m_queryText = on; }
    // Leave out the balances and country (answers for someone not signed in).
    void setNoGeneric(bool on) { m_noGeneric = on; }
    bool noGeneric() const { return m_noGeneric; }
    // This answer reads the world only and holds until `untilMs` unless the world changes; only
    // the countdown under `countdownKey` (to `startMs`) moves with the clock. Repeats of the same
    // request may then be answered from it without the game lock.
    void keepUntil(qint64 untilMs, std::string countdownKey, qint64 startMs)
    {
        m_keepUntil = untilMs;
        m_countdownKey = std::move(countdownKey);
        m_countdownStart = startMs;
    }

    QByteArray body() const;

private:
    void put(std::string_view key, qm::Json value);

    // A filter of the keys already in the answer (one bit per key hash), so that setting a new
    // key (nearly always) needs no search of a long answer; only a set bit means searching.
    // Members appended to json directly are picked up before each use.
    std::array<uint64_t, 64> m_seen{};
    size_t m_indexed = 0;
    bool m_refused = false;
    bool m_queryText = false;
    bool m_noGeneric = false;
    qint64 m_keepUntil = 0;
    std::string m_countdownKey;
    qint64 m_countdownStart = 0;
    friend class Router;
};

// Whole seconds a client counts down to `startMs`: rounded up, negative once it has passed.
inline qint64 countdownSeconds(qint64 startMs, qint64 nowMs)
{
    const qint64 toStart = startMs - nowMs;
    return toStart >= 0 ? (toStart + 999) / 1000 : -((-toStart) / 1000);
}

using Handler = std::function<void(Request &req, Reply &out)>;

class ReplayCache;
struct ReplayEntry;

struct HttpAnswer
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
};

// Scripts by name ("get-next-race.php"). Each call runs inside one transaction that a refusal or
// a failure rolls back. Player scripts get the token checked first; public ones (sign-in) do not.
class Router
{
public:
    enum class Access { Player, Public };

    explicit Router(ServerContext &ctx);
    ~Router();

    void add(const QString &script, Handler handler, Access access = Access::Player);
    bool hasScript(const QString &script) const { return m_routes.contains(script); }

    // Token key (its SHA-256, empty for text that is no token) -> player id, 0 when unknown.
    // Set by the accounts module.
    void setAuthenticator(std::function<qint64(const QByteArray &tokenKey)> auth) { m_auth = std::move(auth); }
    qint64 authenticate(const QString &token) const;
    // Token key -> when its session ends (Unix ms). Set by the accounts module.
    void setSessionEnd(std::function<qint64(const QByteArray &tokenKey)> end) { m_sessionEnd = std::move(end); }
    static QByteArray tokenKeyOf(const QString &token);
    // Adds the balances, country and flags of a player to an answer. Set by the accounts module.
    void setGenericFields(std::function<void(qint64 playerId, Reply &out)> fields) { m_generic = std::move(fields); }
    // More fields for every signed-in answer, after those (a module's announcements).
    void addGenericFields(std::function<void(qint64 playerId, Reply &out)> more) { m_moreGeneric.push_back(std::move(more)); }

    // One script call in three steps, so that the HTTP threads decode the request, hash its token
    // and write the answer in parallel, and only run() needs the game to itself.
    struct Call
    {
        Call(ServerContext &ctx, const QString &script) : req(ctx, script) {}
        Request req;
        Reply out;
        QByteArray tokenKey;
        std::array<uint64_t, 2> replayKey{}; // the request and its session (with a "chc" only)
        bool decoded = false;   // false: refused before decoding (too large)
        bool failed = false;    // the server failed (not a refusal): the answer is not kept
        bool slowPending = false;
        std::shared_ptr<ReplayEntry> replay; // the first answer to wait for, or the one to fill
        bool isReplay = false;
        ReplayCache *replays = nullptr;
        std::array<uint64_t, 2> snapshotKey{}; // the request without "tok" and "chc", and its session
        qint64 changesAtRun = -1;
        quint64 generationAtRun = 0;
        QByteArray encoded; // the answer already written (from a kept answer); else out is written
    };
    // Decodes the pairs, hashes the token and finds an earlier identical request; touches no
    // game state.
    Call prepare(const QString &script, const QByteArray &query, const QByteArray &body) const;
    // With the game held. Afterwards, while needsSlow(): runSlow() without it, resume() with it.
    void run(Call &call);
    static bool needsSlow(const Call &call) { return call.slowPending; }
    // A repeat whose first answer is not in yet: answer() would wait for it.
    static bool mustWait(const Call &call);
    static void runSlow(Call &call);
    void resume(Call &call);
    // Writes the answer (any thread). A repeated request waits here for its first answer.
    static HttpAnswer answer(Call &call);
    // Without the game: answers the call from the kept answer of the same request when the world
    // has not changed since (see Reply::keepUntil). False: run it.
    bool answerFromSnapshot(Call &call) const;
    // With the game held, before letting it go: marks kept answers stale when the world changed.
    void publish();

    // A repeated identical request (same session, script, parameters, body and "chc") within
    // this time gets the first answer again and changes nothing.
    static constexpr qint64 kReplaySeconds = 600;

    // Runs one script with its raw query and form body.
    HttpAnswer handle(const QString &script, const QByteArray &query, const QByteArray &body);
    // Same, for code that already has the pairs (tests, benchmarks).
    Reply call(const QString &script, const QHash<QString, QString> &params);

    static constexpr int kMaxParamChars = 4000;
    static constexpr int kMaxBodyBytes = 64 * 1024;

private:
    bool admit(Request &req, Reply &out, const QByteArray *tokenKey);
    bool runHandler(const std::function<void(Request &, Reply &)> &handler, Request &req, Reply &out);
    void finish(Request &req, Reply &out);
    void run(Request &req, Reply &out, const QByteArray *tokenKey);

    struct Route
    {
        Handler handler;
        Access access;
    };
    ServerContext &m_ctx;
    QHash<QString, Route> m_routes;
    std::function<qint64(const QByteArray &)> m_auth;
    std::function<void(qint64, Reply &)> m_generic;
    std::vector<std::function<void(qint64, Reply &)>> m_moreGeneric;
    std::unique_ptr<ReplayCache> m_replays;
    std::function<qint64(const QByteArray &)> m_sessionEnd;

    struct Snapshot
    {
        quint64 generation = 0;
        qint64 untilMs = 0;
        qint64 playerId = 0;
        qint64 countdownStart = 0;
        // The answer as written, split around the countdown's value (all of it in head without one).
        QByteArray head, tail;
        // The last whole answer put together, shared by the repeats within the same second.
        mutable std::mutex lastLock;
        mutable qint64 lastCountdown = 0;
        mutable QByteArray last;
    };
    void keepSnapshot(const Call &call);
    std::atomic<quint64> m_generation{1};
    qint64 m_publishedChanges = -1;
    mutable std::mutex m_snapLock;
    struct KeyHash
    {
        size_t operator()(const std::array<uint64_t, 2> &k) const { return size_t(k[0] ^ (k[1] * 0x9e3779b97f4a7c15ull)); }
    };
    std::unordered_map<std::array<uint64_t, 2>, std::shared_ptr<const Snapshot>, KeyHash> m_snapshots;
};

} // namespace qms
