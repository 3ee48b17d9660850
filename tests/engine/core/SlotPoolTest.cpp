/*
 * Checks a pool that hands out a key of slot index and generation for each value it stores. A
 * freed slot is used again under a new generation, which is how an old key is told from the slot's
 * present one. The tests follow keys through removal and reuse, up to the point where a slot runs
 * out of generations, and also cover stable addresses and removal during a walk.
 */
#include "engine/core/internal/SlotPool.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gm::test {
namespace {

TEST(SlotPool, AKeyFindsItsValueUntilRemovedAndNeverTheSlotsNextValue) {
    SlotPool<std::string> pool;
    EXPECT_EQ(pool.Get(ObjectId{}), nullptr) << "generation 0 is never live";

    const ObjectId first = pool.Add("first");
    const ObjectId other = pool.Add("other");
    ASSERT_NE(pool.Get(first), nullptr);
    EXPECT_EQ(*pool.Get(first), "first");
    EXPECT_EQ(pool.size(), 2u);

    EXPECT_TRUE(pool.Remove(first));
    EXPECT_FALSE(pool.Remove(first)) << "a second removal of the same key does nothing";
    EXPECT_EQ(pool.Get(first), nullptr);
    EXPECT_EQ(pool.size(), 1u);

    const ObjectId reused = pool.Add("second");
    // If the pool took a fresh slot here, the stale-key checks below would pass without testing
    // anything.
    ASSERT_EQ(reused.index, first.index) << "the test needs the freed slot to be reused";
    EXPECT_NE(reused.generation, first.generation);
    EXPECT_EQ(pool.Get(first), nullptr);
    EXPECT_FALSE(pool.Remove(first)) << "a stale key must not remove the slot's new value";
    EXPECT_EQ(*pool.Get(reused), "second");
    EXPECT_EQ(*pool.Get(other), "other");
    EXPECT_EQ(pool.Get(ObjectId{99, 1}), nullptr) << "a slot never made";
}

TEST(SlotPool, RemovingLetsGoOfTheValueAndStableValuesStayPutAsThePoolGrows) {
    SlotPool<std::shared_ptr<int>, ObjectId, true> pool;
    auto shared = std::make_shared<int>(7);
    const ObjectId id = pool.Add(shared);
    const std::shared_ptr<int>* where = pool.Get(id);
    // Enough additions to make the storage grow, so a value that moved would no longer be at the
    // address taken before.
    for (int i = 0; i < 2000; ++i) pool.Add(nullptr);
    EXPECT_EQ(pool.Get(id), where);
    // The two owners are the local pointer and the pool's copy; Remove has to drop the second at
    // once, not when the slot is next filled.
    EXPECT_EQ(shared.use_count(), 2);
    pool.Remove(id);
    EXPECT_EQ(shared.use_count(), 1);
}

// A narrow generation, so that a slot can run through all of its generations in a test.
struct SmallKey {
    uint32_t index = 0;
    uint8_t generation = 0;
};

TEST(SlotPool, ASlotThatHasUsedEveryGenerationIsRetiredRatherThanWrapped) {
    SlotPool<int, SmallKey> pool;
    const SmallKey firstKey = pool.Add(0);
    SmallKey key = firstKey;
    // Generations start at 1, as 0 is never live. The 254 rounds take the slot from 1 to 255, the
    // last value a uint8_t holds.
    for (int i = 1; i < 255; ++i) {
        pool.Remove(key);
        key = pool.Add(i);
        ASSERT_EQ(key.index, firstKey.index);
    }
    EXPECT_EQ(key.generation, 255);
    pool.Remove(key);
    // Using the slot again would wrap its generation, and firstKey could then match a value it was
    // never given for.
    const SmallKey next = pool.Add(1000);
    EXPECT_NE(next.index, firstKey.index) << "the worn-out slot is not reused";
    EXPECT_FALSE(pool.Get(firstKey) || pool.Get(key));
    EXPECT_EQ(*pool.Get(next), 1000);
}

TEST(SlotPool, TheWalkVisitsLiveValuesInSlotOrderAndSurvivesRemovals) {
    SlotPool<int> pool;
    std::vector<ObjectId> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(pool.Add(i));
    pool.Remove(ids[1]);

    std::vector<int> seen;
    pool.ForEach([&](ObjectId id, int& value) {
        seen.push_back(value);
        if (value == 2) {
            pool.Remove(id);      // itself
            pool.Remove(ids[4]);  // one not reached yet
        }
    });
    // Of 0 to 5, 1 went before the walk and 4 was removed ahead of it, while 2 was seen before it
    // removed itself. That leaves 0, 3 and 5 in the pool.
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool.Get(ids[2]), nullptr);
}

} // namespace
} // namespace gm::test
