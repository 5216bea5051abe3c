#include "ReplayCache.h"

#include <chrono>

namespace qms {

void ReplayEntry::fill(QByteArray answer)
{
    {
        std::lock_guard<std::mutex> hold(m);
        body = std::move(answer);
        done = true;
    }
    cv.notify_all();
}

void ReplayEntry::drop()
{
    {
        std::lock_guard<std::mutex> hold(m);
        dropped = true;
        done = true;
    }
    cv.notify_all();
}

std::optional<QByteArray> ReplayEntry::wait()
{
    std::unique_lock<std::mutex> hold(m);
    // The first call is running right now on another thread; it never takes longer than this.
    cv.wait_for(hold, std::chrono::seconds(30), [this] { return done; });
    if (!done || dropped)
        return std::nullopt;
    return body;
}

static std::string slotKey(const QByteArray &key, qint64 playerId)
{
    std::string k = std::to_string(playerId);
    k += ':';
    k.append(key.constData(), size_t(key.size()));
    return k;
}

std::shared_ptr<ReplayEntry> ReplayCache::find(const QByteArray &key, qint64 playerId, qint64 now,
                                               std::shared_ptr<ReplayEntry> *fresh)
{
    std::lock_guard<std::mutex> hold(m_lock);
    trim(now);
    const std::string k = slotKey(key, playerId);
    const auto it = m_map.find(k);
    if (it != m_map.end())
        return it->second.entry;
    auto e = std::make_shared<ReplayEntry>();
    m_map.emplace(k, Slot{e, now, key});
    m_order.emplace_back(k, now);
    *fresh = e;
    return nullptr;
}

void ReplayCache::filled(const QByteArray &key, qint64 playerId, ReplayEntry &entry)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto it = m_map.find(slotKey(key, playerId));
    if (it == m_map.end() || it->second.entry.get() != &entry)
        return; // already gone
    std::lock_guard<std::mutex> e(entry.m);
    entry.counted = entry.body.size();
    m_bytes += entry.counted;
}

void ReplayCache::forget(const QByteArray &key, qint64 playerId)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto it = m_map.find(slotKey(key, playerId));
    if (it == m_map.end())
        return;
    {
        std::lock_guard<std::mutex> e(it->second.entry->m);
        m_bytes -= it->second.entry->counted;
    }
    m_map.erase(it); // its place in the order goes when it comes up
}

void ReplayCache::trim(qint64 now)
{
    while (!m_order.empty()) {
        auto &[k, at] = m_order.front();
        const bool old = at <= now - m_keep;
        if (!old && m_bytes <= m_maxBytes && m_map.size() <= m_maxEntries)
            break;
        const auto it = m_map.find(k);
        if (it != m_map.end() && it->second.at == at) {
            {
                std::lock_guard<std::mutex> e(it->second.entry->m);
                m_bytes -= it->second.entry->counted;
            }
            m_map.erase(it);
        }
        m_order.pop_front();
    }
    if (m_map.empty())
        m_bytes = 0;
}

} // namespace qms
