#pragma once
#include <cstdint>

#include "engine/content/EnumNames.h"

namespace gunman {

// The state of a level, held by GameManager and read by the spawner, characters, camera and HUD.
enum class GameStage : int32_t { Ready = 0, Start = 1, Resum = 2, Pause = 3, GameCompleted = 4, WaitContinue = 5, GameOver = 6 };

} // namespace gunman

GM_ENUM_NAMES(gunman::GameStage, Ready, Start, Resum, Pause, GameCompleted, WaitContinue, GameOver)
