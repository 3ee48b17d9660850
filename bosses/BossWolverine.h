#pragma once
// The clawed boss: runs at the player throwing bombs on the way, claws him when close and hurts him
// on touch. Traps do not kill it.
#include <string>

#include "bosses/BossController.h"
#include "engine/content/Prefab.h"

namespace gunman {

class BossWolverine : public BossController {
public:
    gm::PrefabRef bombObj;
    gm::Ref<gm::GameObject> attackPosition;

    // Squared distance within which it stops and claws.
    static constexpr float kClawRangeSquared = 25;

    void Start() override;
    void UpdateCharacter() override;
    void OnTargetDeath() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;

    // The release of its attack animations.
    void CreateBomb();

private:
    void WakeUp() override;
    void AttackBehavior();
    std::string clip_;  // the claw attack it plays
    gm::ObjectId lastTouched_{};
    long long lastTouchFrame_ = -1;
};

} // namespace gunman
