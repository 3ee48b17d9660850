#pragma once
// The flame boss: runs at the player while far; in range it stands and, every timeDelayAttack
// seconds, casts a straight fire bolt (closer in) or lobs its gun's poison shell (further out). Its
// animations release the shots.
#include "bosses/BossController.h"
#include "engine/content/Prefab.h"

namespace gunman {

class WindUpMark;

class BossFlame : public BossController {
public:
    bool isMovement = true;
    gm::PrefabRef flameBullet;
    gm::Ref<gm::GameObject> attackPosition;
    float delayTime = 0;
    // Its wind-ups: a line along the bolt's way, a disc where the shell will burst (kept lobSeconds
    // after the throw, about its flight).
    gm::Ref<WindUpMark> boltMark;
    gm::Ref<WindUpMark> lobMark;
    float lobSeconds = 1;

    // Squared distances: chases from kChaseSquared on, bolts up to kBoltSquared, lobs in between.
    static constexpr float kChaseSquared = 550;
    static constexpr float kBoltSquared = 400;

    void Start() override;
    void UpdateCharacter() override;
    void OnTargetDeath() override;
    void Describe(gm::Fields& f) override;

    // Releases of its animations.
    void ShotNormal();
    void ShotAddForce();

private:
    void WakeUp() override;
    void AttackBehavior();
};

} // namespace gunman
