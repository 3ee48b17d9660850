/*
 * A two-value enum of enemy kinds, with explicit numbers and registered names.
 */
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.h"

enum class TypeEnemy : int32_t { Knife = 0, Shooter = 1 };
GM_ENUM_NAMES(TypeEnemy, Knife, Shooter)
