#pragma once

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <QByteArray>
#include <QtGlobal>

namespace qms {

struct ReplayShard;

// One remembered answer. The first request fills it after writing its answer (outside the game
// lock); a repeat that arrives meanwhile waits for it.
struct ReplayEntry
{
    struct ReplayShard *shard = nullptr;
    bool done = false;
    bool dropped = false; // the first call failed: nothing to repeat
    QByteArray body;
    qint64 counted = 0; // bytes the cache holds for it

    // The first answer, or nothing when it failed or did not come in time.
    std::optional<QByteArray> wait();
    // True once wait() would return at once.
    bool ready();
};

// One part of the cache: its own lock, so that the HTTP threads rarely wait for each other.
struct ReplayShard
{
    using Key = std::array<uint64_t, 2>;
    struct KeyHash
    {
        size_t operator()(const Key &k) const { return size_t(k[0] ^ (k[1] * 0x9E3779B97F4A7C15ull)); }
    };
    struct Slot
    {
        std::shared_ptr<ReplayEntry> entry;
        qint64 at;
    };
    std::mutex lock;
    std::condition_variable done;
    qint64 bytes = 0;
    std::unordered_map<Key, Slot, KeyHash> map;
    std::deque<std::pair<Key, qint64>> order; // key and time, oldest first
};

// Answers by request key for a while, so that a request sent twice (a client or network re-send
// with the same "chc") acts once. Bounded in bytes and entries (split evenly over the shards);
// oldest go first.
class ReplayCache
{
public:
    using Key = ReplayShard::Key;
    static constexpr size_t kShards = 8;

    explicit ReplayCache(qint64 keepSeconds, qint64 maxBytes = 32 << 20, size_t maxEntries = 200'000)
        : m_keep(keepSeconds), m_maxBytes(std::max<qint64>(1, maxBytes / qint64(kShards))),
          m_maxEntries(std::max<size_t>(1, maxEntries / kShards))
    {
    }

    // A key of the request's pieces (a keyed 128-bit hash: the session's token key is one piece,
    // so nobody can aim a request at another player's entry).
    static Key keyOf(std::initializer_list<QByteArrayView> pieces);

    // The entry of an earlier identical request, or nullptr after starting a new (pending) one in
    // *fresh; one lock, so two copies of one request never both start.
    std::shared_ptr<ReplayEntry> find(const Key &key, qint64 now, std::shared_ptr<ReplayEntry> *fresh);
    // The first call's answer; or its failure, which forgets the key so that a retry runs again.
    void fill(const Key &key, ReplayEntry &entry, QByteArray body);
    void drop(const Key &key, ReplayEntry &entry);

private:
    ReplayShard &shardOf(const Key &key) { return m_shards[size_t(key[1] % kShards)]; }
    void trim(ReplayShard &s, qint64 now);
    static void erase(ReplayShard &s, std::unordered_map<Key, ReplayShard::Slot, ReplayShard::KeyHash>::iterator it);

    qint64 m_keep, m_maxBytes;
    size_t m_maxEntries;
    std::array<ReplayShard, kShards> m_shards;
};

} // namespace qms
