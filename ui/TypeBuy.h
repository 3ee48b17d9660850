#pragma once
// How a shop item shows: equipped, locked, owned but not equipped, or waiting for a stage.
#include <cstdint>

#include "engine/content/EnumNames.h"

namespace gunman {

enum class TypeBuy : int32_t { Select = 0, Lock = 1, Unlock = 2, LevelUnlock = 3 };

} // namespace gunman

GM_ENUM_NAMES(gunman::TypeBuy, Select, Lock, Unlock, LevelUnlock)

namespace gunman {

// The frame of a shop item; kept for the scene, nothing reads it.
enum class TypeBackGroundItem : int32_t { Bronze = 0, Silver = 1, Gold = 2, Platinum = 3, Diamond = 4, Legen = 5 };

} // namespace gunman

GM_ENUM_NAMES(gunman::TypeBackGroundItem, Bronze, Silver, Gold, Platinum, Diamond, Legen)
