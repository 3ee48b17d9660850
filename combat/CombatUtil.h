#pragma once
// The few scene services that characters, projectiles and traps all reach for: the sound table, the
// main camera's shake and the game stage.
#include "engine/core/MathUtil.h"
#include "base/GameStage.h"

namespace gunman {

class GameManager;

class CombatUtil {
public:
    // Sound `index` of the audio manager, once; nothing when the scene has no audio manager.
    static void PlaySound(int index);
    static void PlayMusic(int index);
    // A position shake of the main camera; nothing when the scene has none.
    static void ShakeCamera(float duration, float strength, int vibrato, float randomness, bool fadeOut);
    // The game controller's stage; Start when the scene has no game controller.
    static GameStage Stage();
    static void SetStage(GameStage stage);
};

} // namespace gunman
