#pragma once
// The screens that close a level (the win panel, the continue offer, the loss panel), as the game
// controller opens them without knowing the HUD. UIController is the one implementation.
#include "base/GameStage.h"
#include "engine/core/Scene.h"

namespace gunman {

class ILevelScreens {
public:
    virtual ~ILevelScreens() = default;
    // Shows the screen of `stage` after `delay` seconds of game time.
    virtual void OpenPopup(GameStage stage, float delay) = 0;

    static ILevelScreens* Find() { return gm::FindObjectOfType<ILevelScreens>(); }
};

} // namespace gunman
