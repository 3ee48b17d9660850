#pragma once
// The straight bullet of guns: flies along its heading until it meets what its tag filter names, a
// wall or an obstacle, and then goes back to the pool; its whole path is tested, however fast it
// flies. It has no lifetime of its own, but one that leaves the arena goes back to the pool too.
#include <string>

#include "combat/BehaviourController.h"

namespace gunman {

class BulletController : public BehaviourController {
public:
    int damage = 0;
    std::string tagCheck;
    gm::Vec3 dir{0};

    void Update() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;

private:
    void Hit(gm::Collider& other);
};

} // namespace gunman
