#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include <QByteArray>
#include <QtGlobal>

namespace qms {

// One remembered answer. The first request fills it after writing its answer (outside the game
// lock); a repeat that arrives meanwhile waits for it.
struct ReplayEntry
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool dropped = false; // the first call failed: nothing to repeat
    QByteArray body;
    qint64 counted = 0; // bytes the cache holds for it

    void fill(QByteArray answer);
    void drop();
    // The first answer, or nothing when it failed or did not come in time.
    std::optional<QByteArray> wait();
};

// Answers by request key and player for a while, so that a request sent twice (a client or
// network re-send with the same "chc") acts once. Bounded in bytes and entries; oldest go first.
class ReplayCache
{
public:
    explicit ReplayCache(qint64 keepSeconds, qint64 maxBytes = 32 << 20, size_t maxEntries = 200'000)
        : m_keep(keepSeconds), m_maxBytes(maxBytes), m_maxEntries(maxEntries)
    {
    }

    // The entry of an earlier identical request, or nullptr after starting a new (pending) one
    // in *fresh. Called with the game held, so checks and inserts of one key never race.
    std::shared_ptr<ReplayEntry> find(const QByteArray &key, qint64 playerId, qint64 now,
                                      std::shared_ptr<ReplayEntry> *fresh);
    // Accounts for a filled answer's size (any thread).
    void filled(const QByteArray &key, qint64 playerId, ReplayEntry &entry);
    void forget(const QByteArray &key, qint64 playerId);

private:
    struct Slot
    {
        std::shared_ptr<ReplayEntry> entry;
        qint64 at;
        QByteArray key;
    };
    void trim(qint64 now);

    std::mutex m_lock;
    qint64 m_keep, m_maxBytes;
    size_t m_maxEntries;
    qint64 m_bytes = 0;
    std::unordered_map<std::string, Slot> m_map;
    std::deque<std::pair<std::string, qint64>> m_order; // key and time, oldest first
};

} // namespace qms
