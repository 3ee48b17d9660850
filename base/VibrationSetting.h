#pragma once
// The saved vibration switch: "Vibration" holds 1 for on (the default) and 0 for off. On, a hit and
// a death rumble the player's pad.
#include <string>

#include "base/SavedKeys.h"

namespace gunman {

class VibrationSetting {
public:
    static inline const std::string VIBRATION = SavedKeys::kVibration.str();

    static bool On();
    static void Set(bool on);
    // A pulse on the pad when the switch is on: a short one for a hit, a longer one for a death.
    static void Hit();
    static void Death();
};

} // namespace gunman
