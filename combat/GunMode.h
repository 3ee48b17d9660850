#pragma once
// The gun kinds (each also names its template under "Weapon/") and the fire modes guns carry.
#include <cstdint>

#include "engine/content/EnumNames.h"

namespace gunman {

enum class GunMode : int32_t {
    Pistol = 0,
    Aka = 1,
    Aka47 = 2,
    Sniper = 3,
    Gattling = 4,
    Shotgun = 5,
    AG_043 = 6,
    Bennelli = 7,
    Circle = 8,
    GunKnife = 9,
    Laze = 10,
    Poison = 11,
    Shotgun2 = 12,
};

} // namespace gunman

GM_ENUM_NAMES(gunman::GunMode, Pistol, Aka, Aka47, Sniper, Gattling, Shotgun, AG_043, Bennelli, Circle, GunKnife, Laze,
              Poison, Shotgun2)

namespace gunman {

enum class FireMode : int32_t { Auto = 0, Burst = 1, Single = 2 };

} // namespace gunman

GM_ENUM_NAMES(gunman::FireMode, Auto, Burst, Single)
