// LruCacheTest.cpp — the texture caches' eviction: oldest first, by count and by bytes, never the newest.
#include "backends/desktop/LruCache.h"

#include <gtest/gtest.h>
#include <memory>

using desktop::LruCache;

namespace {

TEST(LruCache, DropsTheLeastRecentlyUsedByCountAndBytes)
{
    LruCache<std::unique_ptr<int>> cache(3, 100);
    cache.Insert("a", std::make_unique<int>(1), 10);
    cache.Insert("b", std::make_unique<int>(2), 10);
    cache.Insert("c", std::make_unique<int>(3), 10);
    ASSERT_NE(cache.Find("a"), nullptr); // "a" is now the most recent; "b" the oldest.
    cache.Insert("d", std::make_unique<int>(4), 10);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(**cache.Find("a"), 1); // Found again: most recent; then "d", then "c".
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Bytes(), 30u);

    cache.Insert("big", std::make_unique<int>(5), 85); // Over the byte cap: the oldest go until it fits.
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Bytes(), 95u);
    EXPECT_EQ(cache.Find("c"), nullptr);
    EXPECT_EQ(cache.Find("d"), nullptr);
    EXPECT_NE(cache.Find("a"), nullptr);

    cache.Insert("huge", std::make_unique<int>(6), 500); // Alone too big, but kept: it is about to be drawn.
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(**cache.Find("huge"), 6);

    cache.Insert("huge", std::make_unique<int>(7), 20); // Replacing counts the new size only.
    EXPECT_EQ(cache.Bytes(), 20u);
    EXPECT_EQ(**cache.Find("huge"), 7);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

} // namespace
