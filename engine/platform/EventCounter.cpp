/*
 * Keeps one count per event name in a map that lives for the whole process, with every access
 * under the same mutex.
 */
#include "engine/platform/EventCounter.h"

#include <mutex>

namespace gm {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, int, std::less<>>& Counts() {
    // std::less<> lets find take a string_view, so a string is built only when a name is first
    // added.
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}

} // namespace

void EventCounter::Add(std::string_view name) {
    std::lock_guard lock(Mutex());
    auto& counts = Counts();
    auto it = counts.find(name);
    if (it == counts.end()) {
        counts.emplace(std::string(name), 1);
    } else {
        ++it->second;
    }
}

int EventCounter::Count(std::string_view name) {
    std::lock_guard lock(Mutex());
    auto& counts = Counts();
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}

std::map<std::string, int, std::less<>> EventCounter::All() {
    std::lock_guard lock(Mutex());
    // The copy is made before the lock is released, so the caller's map does not change with later
    // events.
    return Counts();
}

void EventCounter::Reset() {
    std::lock_guard lock(Mutex());
    Counts().clear();
}

} // namespace gm
