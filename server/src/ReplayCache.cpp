/*
 * Keeps finished and pending answers under 128-bit request keys, spread over the shards by the
 * key's second half. find() trims the shard, then hands back the known entry or starts a pending
 * one; whoever gets the fresh entry must end it with fill() or drop(), which wake the threads in
 * wait(). An entry borrows its shard's lock and condition, so it must not be used after the cache
 * is gone.
 */
#include "ReplayCache.h"

#include <chrono>
#include <cstring>
#include <random>

namespace qms {

namespace {

// A per-process random key, so that the hash cannot be steered from outside.
const std::array<uint64_t, 2> &secretSeed()
{
    static const std::array<uint64_t, 2> seed = [] {
        std::random_device rd;
        return std::array<uint64_t, 2>{(uint64_t(rd()) << 32) | rd(), (uint64_t(rd()) << 32) | rd()};
    }();
    return seed;
}

inline uint64_t mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

} // namespace

ReplayCache::Key ReplayCache::keyOf(std::initializer_list<QByteArrayView> pieces)
{
    Key k = secretSeed();
    for (QByteArrayView p : pieces) {
        const char *d = p.data();
        qsizetype n = p.size();
        for (; n >= 8; d += 8, n -= 8) {
            uint64_t v;
            std::memcpy(&v, d, 8);
            k[0] = mix(k[0], v);
            k[1] = mix(k[1], v ^ 0xA24BAED4963EE407ull);
        }
        // The top byte takes the piece's length and, on a little-endian machine, the up to 7
        // leftover bytes go below it: 11 bytes give one full word, then 3 bytes with 11 on top.
        // This word is mixed in even with nothing left over, so the pieces "ab", "c" and "a", "bc"
        // give different input.
        uint64_t tail = uint64_t(p.size()) << 56;
        std::memcpy(&tail, d, size_t(n));
        k[0] = mix(k[0], tail);
        k[1] = mix(k[1], tail ^ 0x9FB21C651E98DF25ull);
    }
    return k;
}

std::optional<QByteArray> ReplayEntry::wait()
{
    std::unique_lock<std::mutex> hold(shard->lock);
    // The first call is running right now on another thread; it never takes longer than this.
    shard->done.wait_for(hold, std::chrono::seconds(30), [this] { return done; });
    if (!done || dropped)
        return std::nullopt;
    return body;
}

bool ReplayEntry::ready()
{
    std::lock_guard<std::mutex> hold(shard->lock);
    return done;
}

std::shared_ptr<ReplayEntry> ReplayCache::find(const Key &key, qint64 now, std::shared_ptr<ReplayEntry> *fresh)
{
    ReplayShard &s = shardOf(key);
    std::lock_guard<std::mutex> hold(s.lock);
    trim(s, now);
    const auto it = s.map.find(key);
    if (it != s.map.end())
        return it->second.entry;
    auto e = std::make_shared<ReplayEntry>();
    e->shard = &s;
    s.map.emplace(key, ReplayShard::Slot{e, now});
    s.order.emplace_back(key, now);
    *fresh = std::move(e);
    return nullptr;
}

void ReplayCache::fill(const Key &key, ReplayEntry &entry, QByteArray body)
{
    ReplayShard &s = shardOf(key);
    {
        std::lock_guard<std::mutex> hold(s.lock);
        entry.body = std::move(body);
        entry.done = true;
        const auto it = s.map.find(key);
        // The entry may have been trimmed while pending and its key started anew. Its bytes are
        // then not counted, but waiters still get the body through their own pointer.
        if (it != s.map.end() && it->second.entry.get() == &entry) {
            entry.counted = entry.body.size();
            s.bytes += entry.counted;
        }
    }
    s.done.notify_all(); // nearly always nobody waits, which costs nothing
}

void ReplayCache::drop(const Key &key, ReplayEntry &entry)
{
    ReplayShard &s = shardOf(key);
    {
        std::lock_guard<std::mutex> hold(s.lock);
        entry.dropped = entry.done = true;
        const auto it = s.map.find(key);
        if (it != s.map.end() && it->second.entry.get() == &entry)
            erase(s, it); // its place in the order goes when it comes up
    }
    s.done.notify_all();
}

void ReplayCache::erase(ReplayShard &s, std::unordered_map<Key, ReplayShard::Slot, ReplayShard::KeyHash>::iterator it)
{
    // A pending entry has counted 0, so removing it leaves the sum right.
    s.bytes -= it->second.entry->counted;
    s.map.erase(it);
}

void ReplayCache::trim(ReplayShard &s, qint64 now)
{
    while (!s.order.empty()) {
        const auto &[k, at] = s.order.front();
        // With m_keep 60 and now 1000, records from 940 or earlier go; younger ones follow while
        // the shard is over a limit.
        if (at > now - m_keep && s.bytes <= m_maxBytes && s.map.size() <= m_maxEntries)
            break;
        const auto it = s.map.find(k);
        // A differing time marks a record left behind by a dropped entry; the key's newer entry
        // stays.
        if (it != s.map.end() && it->second.at == at)
            erase(s, it);
        s.order.pop_front();
    }
}

} // namespace qms
