/*
 * Reads the preferences afresh on each call and keeps no copy.
 */
#include "base/FeelSettings.h"

#include <algorithm>
#include <cmath>

#include "base/SavedKeys.h"
#include "engine/prefs/PlayerPrefs.h"

namespace FeelSettings {

float MusicVolume() {
    const float volume = gm::PlayerPrefs::GetFloat(SavedKeys::kMusicVolume.key, 1.0f);
    // std::clamp would let NaN through, so non-finite values give 1; a saved 1.5 also gives 1.
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool ScreenShake() { return gm::PlayerPrefs::GetInt(SavedKeys::kScreenShake.key, 1) != 0; }

} // namespace FeelSettings
