#pragma once
// The knife boss: a fast chaser that re-paths every quarter second and strikes the player directly
// from a few units away, at most once per timeBetweenAttacks.
#include "bosses/BossController.h"

namespace gunman {

class WindUpMark;

class BossKnife : public BossController {
public:
    static constexpr float kRefresh = 0.25f;
    static constexpr float kReachSquared = 25;
    static constexpr float kSpeedBonusMin = 7.5f;
    static constexpr float kSpeedBonusMax = 10;

    // Its blow lands the moment the player comes within reach: a ring of that reach round it, and its
    // glow, show while the next blow is ready and he is within warnReach times the reach.
    gm::Ref<WindUpMark> reachMark;
    float warnReach = 1.6f;

    void Awake() override;
    void Describe(gm::Fields& f) override;
    void Start() override;
    void CharacterMove() override { StartCoroutine(UpdatePathFinder()); }
    void CheckDistanceAttack() override;
    virtual gm::Routine UpdatePathFinder();

private:
    void MarkReady();
    float speed = 0;
};

} // namespace gunman
