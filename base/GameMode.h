#pragma once
#include <cstdint>

#include "engine/content/EnumNames.h"

namespace gunman {

// Declared by each map; the HUD shows it and Collection maps switch the player's firing off.
enum class GameMode : int32_t { Normal = 0, Tutorial = 1, Collection = 2, Boss = 3 };

} // namespace gunman

GM_ENUM_NAMES(gunman::GameMode, Normal, Tutorial, Collection, Boss)
