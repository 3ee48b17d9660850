/*
 * Gives two enemy kinds fixed integer values and readable names.
 */
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.h"

namespace gunman {

enum class TypeEnemy : int32_t { Knife = 0, Shooter = 1 };

} // namespace gunman

GM_ENUM_NAMES(gunman::TypeEnemy, Knife, Shooter)
