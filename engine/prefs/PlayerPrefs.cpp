/*
 * Holds the process-wide store pointer behind a mutex and supplies an in-memory store when none is
 * installed.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <mutex>

#include "engine/prefs/MemoryPreferenceStore.h"

namespace gm {
namespace {

std::mutex& StoreMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<PreferenceStore>& Current() {
    static std::shared_ptr<PreferenceStore> store;
    return store;
}

} // namespace

void PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
    std::lock_guard lock(StoreMutex());
    Current() = std::move(store);
}

PreferenceStore& PlayerPrefs::Store() { return *Shared(); }

std::shared_ptr<PreferenceStore> PlayerPrefs::Shared() {
    std::lock_guard lock(StoreMutex());
    auto& store = Current();
    // Creating it under the lock gives concurrent first callers the same store; a null pointer
    // passed to Use also ends up here.
    if (!store) store = std::make_shared<MemoryPreferenceStore>();
    return store;
}

} // namespace gm
