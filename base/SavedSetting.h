#pragma once
// The settings' saved values, read with a check: a value of the wrong type or out of range is
// logged and replaced by the default, so the next read (and the next launch) finds a good one.
#include <string>

#include "base/SavedKeys.h"

namespace gunman {

class SavedSetting {
public:
    // Saved keys of the desktop settings (the sound's and vibration's are with their own classes).
    static inline const std::string SCREEN_SHAKE = SavedKeys::kScreenShake.str();  // 1 (default) shakes the camera on hits
    static inline const std::string FULLSCREEN = SavedKeys::kFullscreen.str();     // 1 fullscreen, 0 (default) windowed
    static inline const std::string LANGUAGE = SavedKeys::kLanguage.str();         // "en", "vi", or "" (default): the system's

    // An on/off switch: 1 on, 0 off.
    static bool Switch(const std::string& key, bool defaultOn);
    static void SetSwitch(const std::string& key, bool on);
    // A level from 0 to 1 (a volume).
    static float Level(const std::string& key, float defaultLevel);
    static void SetLevel(const std::string& key, float level);
    // The language chosen: one of kLanguages ("" for the system's).
    static inline const char* const kLanguages[] = {"", "en", "vi"};
    static std::string Language();
};

} // namespace gunman
