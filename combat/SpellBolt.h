#pragma once
// A straight spell: flies along its heading and ends on the ground, a wall or the player, or once it
// has left the arena.
#include "combat/BehaviourController.h"

namespace gunman {

class SpellBolt : public BehaviourController {
public:
    int damage = 0;
    gm::Vec3 dir{0};

    void Update() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;
};

} // namespace gunman
