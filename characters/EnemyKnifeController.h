#pragma once
// The knife enemy: a quick chaser with a short reach; the wave spawner makes more of them.
#include "characters/EnemyController.h"

class EnemyKnifeController : public EnemyController {
public:
    static constexpr float kRefresh = 0.25f;
    static constexpr float kReachSquared = 2;
    static constexpr float kSpeedBonusMax = 7.5f;

    void Awake() override;
    void Start() override;
    void CharacterMove() override { StartCoroutine(UpdatePathFinder()); }
    void CharacterDestroy() override { RegularDeath(); }
    void CheckDistanceAttack() override;
    virtual gm::Routine UpdatePathFinder();

private:
    float speed = 0;
};
