#pragma once
// The lobbed shot: one push at launch, then physics. It bursts into a poison effect on the ground or
// on the player, and always comes back from the pool at rest.
#include <string>

#include "combat/BehaviourController.h"
#include "engine/content/Prefab.h"
#include "engine/core/Ref.h"

namespace gm {
class Rigidbody;
}

namespace gunman {

class BulletAddForce : public BehaviourController {
public:
    int damage = 0;
    std::string tagCheck;
    gm::Vec3 dir{0};
    gm::PrefabRef poisonExplo;

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;
    gm::Rigidbody* body() const { return rb.Get(); }

private:
    void Burst();
    gm::Ref<gm::Rigidbody> rb;
};

} // namespace gunman
