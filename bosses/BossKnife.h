#pragma once
// The knife boss: a fast chaser that re-paths every quarter second and strikes the player directly
// from a few units away, at most once per timeBetweenAttacks.
#include "bosses/BossController.h"

namespace gunman {

class BossKnife : public BossController {
public:
    static constexpr float kRefresh = 0.25f;
    static constexpr float kReachSquared = 25;
    static constexpr float kSpeedBonusMin = 7.5f;
    static constexpr float kSpeedBonusMax = 10;

    void Awake() override;
    void Start() override;
    void CharacterMove() override { StartCoroutine(UpdatePathFinder()); }
    void CheckDistanceAttack() override;
    virtual gm::Routine UpdatePathFinder();

private:
    float speed = 0;
};

} // namespace gunman
