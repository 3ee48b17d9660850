#pragma once
// The shooter: stands still, turns to the player and fires while the player is in sight and in range.
#include "characters/EnemyController.h"

namespace gunman {

class EnemyShooterController : public EnemyController {
public:
    void Start() override;
    void UpdateCharacter() override { CheckDistanceAttack(); }
    void CharacterAttack() override { Attack(positionAttack, nullptr); }
    void CharacterDestroy() override { RegularDeath(); }
    void CheckDistanceAttack() override;
};

} // namespace gunman
