#pragma once
#include <cstdint>

#include "engine/content/EnumNames.h"

namespace gunman {

// A plain button, or one that offers an advert (it pulses to draw the eye).
enum class ButtonType : int32_t { Normal = 0, ADs = 1 };

} // namespace gunman

GM_ENUM_NAMES(gunman::ButtonType, Normal, ADs)
