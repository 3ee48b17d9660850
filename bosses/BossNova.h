#pragma once
// The standing gunner: never moves; while the player is in range it faces him and fires its gun every
// timeDelayAttack seconds.
#include "bosses/BossController.h"

namespace gunman {

class WindUpMark;

class BossNova : public BossController {
public:
    // A line along its aim through each shot's wind-up.
    gm::Ref<WindUpMark> aimMark;

    void Describe(gm::Fields& f) override;
    void Start() override;
    void UpdateCharacter() override;
    void CharacterAttack() override { Attack(positionAttack, nullptr); }
    void CheckDistanceAttack() override;
};

} // namespace gunman
