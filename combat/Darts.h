#pragma once
// A thrown dart: flies along its heading, strikes what its tag filter names and is used up on that, on
// a wall or on an obstacle; it is removed once it leaves the arena.
#include <string>

#include "combat/BehaviourController.h"

namespace gunman {

class Darts : public BehaviourController {
public:
    float damage = 0;
    std::string tagCheck;

    void Update() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;
};

} // namespace gunman
