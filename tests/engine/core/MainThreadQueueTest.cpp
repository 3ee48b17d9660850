/*
 * Exercises the queue that carries work from other threads to the one that drains it: several
 * workers post at once, work posts more work, and work throws. The queue is static, so each test
 * first clears what earlier ones left.
 */
#include "engine/core/MainThreadQueue.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace gm {
namespace {

TEST(MainThreadQueue, PostsFromSeveralThreadsAllRunOnTheNextDrainInOrderPerThread) {
    MainThreadQueue::Clear();
    constexpr int kThreads = 4, kPosts = 2000;
    std::vector<std::vector<int>> seen(kThreads);  // touched on this thread only, by the drained work
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &seen] {
            for (int i = 0; i < kPosts; ++i) MainThreadQueue::Post([t, i, &seen] { seen[t].push_back(i); });
        });
    // Every post must be in before the count is taken: 4 threads of 2000 make 8000.
    for (auto& w : workers) w.join();

    EXPECT_EQ(MainThreadQueue::Pending(), size_t(kThreads * kPosts));
    EXPECT_EQ(MainThreadQueue::Drain(), kThreads * kPosts);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPosts));
        // Order is checked within each thread only; how the threads interleave is not fixed.
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsAndAFailureDoesNotStopTheRest) {
    MainThreadQueue::Clear();
    std::vector<int> ran;
    MainThreadQueue::Post([&] {
        ran.push_back(1);
        MainThreadQueue::Post([&] { ran.push_back(3); });
    });
    MainThreadQueue::Post([] { throw std::runtime_error("bad reply"); });
    MainThreadQueue::Post([&] { ran.push_back(2); });

    test::LogCapture log;
    // The item that threw is counted too; the one posted during the drain is not, and runs in the
    // next.
    EXPECT_EQ(MainThreadQueue::Drain(), 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("main-thread work failed: bad reply"));
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace gm
