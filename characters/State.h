#pragma once
// The state every character is in; the concrete characters set and read it.
#include <cstdint>

#include "engine/content/EnumNames.h"

namespace gunman {

enum class State : int32_t { Idle = 0, Attack = 1, Run = 2, Dash = 3, Die = 4, Win = 5 };

} // namespace gunman

GM_ENUM_NAMES(gunman::State, Idle, Attack, Run, Dash, Die, Win)
