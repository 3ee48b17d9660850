/*
 * Collects work from other threads under one mutex and hands it to the draining thread in a single
 * swap.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace gm {
namespace {
// Built on first use, so work can be posted even during static initialisation.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Items() {
    static std::vector<std::function<void()>> items;
    return items;
}
} // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(Mutex());
    Items().push_back(std::move(work));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        // Only the swap holds the lock, so an item may call Post without deadlock, and posters do
        // not wait for running work.
        batch.swap(Items());
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Errorf("main-thread work failed: {}", e.what());
        } catch (...) {
            Log::Error("main-thread work failed with an unknown error");
        }
    }
    return static_cast<int>(batch.size());
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(Mutex());
    return Items().size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(Mutex());
    Items().clear();
}

} // namespace gm
