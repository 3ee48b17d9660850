#pragma once
// The player as the HUD and the enemies' weapons see him, without knowing his class: where he
// stands and the money he has picked up in this level. PlayerController is the one implementation.
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"

namespace gunman {

class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual gm::Vec3 Position() const = 0;
    virtual int EarnedMoney() const = 0;
    // A coin of this level's money arrived.
    virtual void AddEarnedMoney(int amount) = 0;

    // The scene's first active player, or null (no fault: at the HUD's start he may not be live yet).
    static IPlayer* Find() { return gm::FindObjectOfType<IPlayer>(); }
};

} // namespace gunman
