#pragma once
// A chaser: it follows the player by path finding, refreshing its path every `pathRefresh` seconds,
// and strikes in melee within reach. The knife fighter and the tanker are both chasers; their
// templates give the numbers (the refresh, the reach, the speed bonus drawn once at creation) and
// whether the blow lands before its swing and sound are shown.
#include "characters/EnemyController.h"

namespace gunman {

class EnemyChaserController : public EnemyController {
public:
    float pathRefresh = 0.25f;
    // The squared distance to the player within which a blow lands.
    float reachSquared = 0;
    float speedBonusMin = 0;
    float speedBonusMax = 0;
    bool strikeFirst = false;

    void Awake() override;
    void Start() override;
    void CharacterMove() override { StartCoroutine(UpdatePathFinder()); }
    void CharacterDestroy() override { RegularDeath(); }
    void CheckDistanceAttack() override;
    virtual gm::Routine UpdatePathFinder();

    void Describe(gm::Fields& f) override;
};

} // namespace gunman
