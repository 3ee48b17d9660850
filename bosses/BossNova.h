#pragma once
// The standing gunner: never moves; while the player is in range it faces him and fires its gun every
// timeDelayAttack seconds.
#include "bosses/BossController.h"

namespace gunman {

class BossNova : public BossController {
public:
    void Start() override;
    void UpdateCharacter() override;
    void CharacterAttack() override { Attack(positionAttack, nullptr); }
    void CheckDistanceAttack() override;
};

} // namespace gunman
