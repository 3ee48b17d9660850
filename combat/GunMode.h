#pragma once
// The gun kinds (each also names its template under "Weapon/") and the fire modes guns carry.
#include <cstdint>

#include "engine/content/EnumNames.h"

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
GM_ENUM_NAMES(GunMode, Pistol, Aka, Aka47, Sniper, Gattling, Shotgun, AG_043, Bennelli, Circle, GunKnife, Laze,
              Poison, Shotgun2)

enum class FireMode : int32_t { Auto = 0, Burst = 1, Single = 2 };
GM_ENUM_NAMES(FireMode, Auto, Burst, Single)
