#pragma once
// The bomber: chases the player and, once close, stands and throws bouncing bombs at him, one at a
// time, then a fan of three after every three or four single ones. Its attack animation releases
// the bombs.
#include "bosses/BossController.h"
#include "engine/content/Prefab.h"

namespace gunman {

class BossBomber : public BossController {
public:
    bool isMovement = true;
    gm::PrefabRef bombObj;
    gm::Ref<gm::GameObject> attackPosition;
    int attackTime = 0;

    // Squared distance at which it stops and throws.
    static constexpr float kAttackRangeSquared = 500;
    // Single bombs before the fan: a draw from [3, 4].
    static constexpr int kSinglesMin = 3;
    static constexpr int kSinglesMax = 5;
    static constexpr float kFanAngle = 20;

    void Start() override;
    void UpdateCharacter() override;
    void OnTargetDeath() override;
    void Describe(gm::Fields& f) override;

    // The release of the attack animation.
    void CreateBomb();

private:
    void WakeUp() override;
    void AttackBehavior();
    void _CreateBomb(float offset);
};

} // namespace gunman
