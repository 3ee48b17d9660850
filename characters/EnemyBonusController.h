#pragma once
// The bonus enemy: it never fights, it wanders to random points near itself, and when killed it
// always leaves money two seconds later.
#include "characters/EnemyController.h"

namespace gunman {

class EnemyBonusController : public EnemyController {
public:
    static constexpr float kSpeedBonusMax = 2.5f;
    static constexpr float kWanderRange = 10;
    static constexpr float kWanderRefresh = 0.1f;
    static constexpr float kWanderPause = 0.35f;
    static constexpr float kMoneyDelay = 2;

    void Awake() override;
    void Start() override;
    void CharacterMove() override {}
    void CharacterDestroy() override;

    gm::Routine MoveRandom();
    gm::Routine DelaySpawnVali();

    const gm::Vec3& Movement() const { return movement; }

private:
    gm::Vec3 movement{0};
    float timeLeft = 0;
};

} // namespace gunman
