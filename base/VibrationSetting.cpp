/*
 * Turns a hit or a death into a rumble pulse. The saved switch is read again for each pulse, so a
 * change made through Set applies from the next one.
 */
#include "base/VibrationSetting.h"

#include "base/SavedSetting.h"
#include "engine/core/Haptics.h"

namespace gunman {

namespace {
constexpr float kHitStrength = 0.45f;
constexpr int kHitMilliseconds = 120;
constexpr float kDeathStrength = 1.0f;
constexpr int kDeathMilliseconds = 450;
} // namespace

bool VibrationSetting::On() { return SavedSetting::Switch(VIBRATION, true); }

void VibrationSetting::Set(bool on) { SavedSetting::SetSwitch(VIBRATION, on); }

void VibrationSetting::Hit() {
    if (On()) gm::Haptics::Pulse(kHitStrength, kHitMilliseconds);
}

void VibrationSetting::Death() {
    if (On()) gm::Haptics::Pulse(kDeathStrength, kDeathMilliseconds);
}

} // namespace gunman
