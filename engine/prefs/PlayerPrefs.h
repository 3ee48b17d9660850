#pragma once
// The game's entry to the preference store. It keeps nothing itself: every call goes to the store.
// Until a store is installed an in-memory one is used, so unit tests need no set-up.
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace gm {

class PlayerPrefs {
public:
    static void Use(std::shared_ptr<PreferenceStore> store);
    static PreferenceStore& Store();
    // The same store, shared: for holders that must outlive a later Use().
    static std::shared_ptr<PreferenceStore> Shared();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") { return Store().GetString(key, defaultValue); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
};

} // namespace gm
