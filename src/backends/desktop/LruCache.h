// LruCache.h — a small least-recently-used cache with an entry cap and a byte cap, for textures.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

namespace desktop {

// Values are dropped (destroyed) oldest first once either cap is passed. A pointer from Find or Insert
// stays valid only until the next Insert: callers draw with it at once and never keep it.
template <class V> class LruCache {
public:
    LruCache(std::size_t maxEntries, std::size_t maxBytes)
        : maxEntries(maxEntries)
        , maxBytes(maxBytes)
    {
    }

    V* Find(const std::string& key)
    {
        auto it = index.find(key);
        if (it == index.end())
            return nullptr;
        order.splice(order.begin(), order, it->second);
        return &it->second->value;
    }

    // Replaces any entry under `key`. The newest entry is never dropped, even when it alone is too big.
    V& Insert(std::string key, V value, std::size_t bytes)
    {
        if (auto it = index.find(key); it != index.end()) {
            bytesUsed -= it->second->bytes;
            order.erase(it->second);
            index.erase(it);
        }
        order.push_front(Entry { std::move(key), std::move(value), bytes });
        index.emplace(order.front().key, order.begin());
        bytesUsed += bytes;
        while (order.size() > 1 && (order.size() > maxEntries || bytesUsed > maxBytes)) {
            bytesUsed -= order.back().bytes;
            index.erase(order.back().key);
            order.pop_back();
        }
        return order.front().value;
    }

    void Clear()
    {
        index.clear();
        order.clear();
        bytesUsed = 0;
    }

    std::size_t Size() const { return order.size(); }
    std::size_t Bytes() const { return bytesUsed; }

private:
    struct Entry {
        std::string key;
        V value;
        std::size_t bytes;
    };
    std::size_t maxEntries, maxBytes;
    std::size_t bytesUsed = 0;
    std::list<Entry> order; // Most recently used first.
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index;
};

} // namespace desktop
