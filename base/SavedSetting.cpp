/*
 * Reads settings from the preference store and mends bad ones on the way. A missing key gives the
 * default without a write, while a bad value is logged and overwritten with it. The setters store
 * what they are given, so ranges are enforced only on reading.
 */
#include "base/SavedSetting.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace gunman {

namespace {
// Fallback for GetInt that is neither 0 nor 1, so Switch cannot mistake it for a saved setting.
constexpr int kNoInt = std::numeric_limits<int>::min();
} // namespace

bool SavedSetting::Switch(const std::string& key, bool defaultOn) {
    if (!gm::PlayerPrefs::HasKey(key)) return defaultOn;
    const int saved = gm::PlayerPrefs::GetInt(key, kNoInt);
    if (saved == 0 || saved == 1) return saved == 1;
    gm::Log::Warningf("The saved setting \"{}\" is not 0 or 1 (or not a whole number); it is {} again", key,
                      defaultOn ? 1 : 0);
    SetSwitch(key, defaultOn);
    return defaultOn;
}

void SavedSetting::SetSwitch(const std::string& key, bool on) { gm::PlayerPrefs::SetInt(key, on ? 1 : 0); }

float SavedSetting::Level(const std::string& key, float defaultLevel) {
    if (!gm::PlayerPrefs::HasKey(key)) return defaultLevel;
    // NaN as the fallback fails the isfinite test below, so it never passes for a level.
    const float saved = gm::PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isfinite(saved) && saved >= 0 && saved <= 1) return saved;
    gm::Log::Warningf("The saved setting \"{}\" is not a number from 0 to 1; it is {} again", key, defaultLevel);
    SetLevel(key, defaultLevel);
    return defaultLevel;
}

void SavedSetting::SetLevel(const std::string& key, float level) { gm::PlayerPrefs::SetFloat(key, level); }

std::string SavedSetting::Language() {
    if (!gm::PlayerPrefs::HasKey(LANGUAGE)) return "";
    // The fallback matches no entry of kLanguages; "" would pass as a real choice.
    const std::string saved = gm::PlayerPrefs::GetString(LANGUAGE, "\x01");
    for (const char* c : kLanguages)
        if (saved == c) return saved;
    gm::Log::Warningf("The saved setting \"{}\" is no language the game has; the system's is used again", LANGUAGE);
    gm::PlayerPrefs::SetString(LANGUAGE, "");
    return "";
}

} // namespace gunman
