#pragma once
// The tanker: chases the player by path finding and strikes hard in melee.
#include "characters/EnemyController.h"

class EnemyTankerController : public EnemyController {
public:
    static constexpr float kRefresh = 0.1f;
    static constexpr float kReachSquared = 3;
    static constexpr float kSpeedBonusMin = 0.25f;
    static constexpr float kSpeedBonusMax = 2.0f;

    void Awake() override;
    void Start() override;
    void CharacterMove() override { StartCoroutine(UpdatePathFinder()); }
    void CharacterDestroy() override { RegularDeath(); }
    void CheckDistanceAttack() override;
    virtual gm::Routine UpdatePathFinder();
};
