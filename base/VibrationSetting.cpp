#include "base/VibrationSetting.h"

#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
constexpr float kHitStrength = 0.45f;
constexpr int kHitMilliseconds = 120;
constexpr float kDeathStrength = 1.0f;
constexpr int kDeathMilliseconds = 450;
} // namespace

bool VibrationSetting::On() {
    const int saved = gm::PlayerPrefs::GetInt(VIBRATION, 1);
    if (saved == 0 || saved == 1) return saved == 1;
    gm::Log::Warningf("The saved \"{}\" is {}, neither 0 nor 1; vibration is on again", VIBRATION, saved);
    Set(true);
    return true;
}

void VibrationSetting::Set(bool on) { gm::PlayerPrefs::SetInt(VIBRATION, on ? 1 : 0); }

void VibrationSetting::Hit() {
    if (On()) gm::Haptics::Pulse(kHitStrength, kHitMilliseconds);
}

void VibrationSetting::Death() {
    if (On()) gm::Haptics::Pulse(kDeathStrength, kDeathMilliseconds);
}
