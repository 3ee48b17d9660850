#pragma once
#include <cstdint>

#include "engine/content/EnumNames.h"

// Declared by each map; the HUD shows it and Collection maps switch the player's firing off.
enum class GameMode : int32_t { Normal = 0, Tutorial = 1, Collection = 2, Boss = 3 };
GM_ENUM_NAMES(GameMode, Normal, Tutorial, Collection, Boss)
