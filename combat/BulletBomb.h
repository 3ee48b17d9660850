#pragma once
// A bouncing bomb: flies along its heading, hops up at each ground contact while bounces are left,
// and blows up (leaving a blast on the floor) at the last contact, on a wall, on the player or when it
// leaves the arena.
#include <string>

#include "combat/BehaviourController.h"
#include "engine/content/Prefab.h"
#include "engine/core/Ref.h"

namespace gm {
class Rigidbody;
}

namespace gunman {

class BulletBomb : public BehaviourController {
public:
    int damage = 0;
    std::string tagCheck;
    gm::Vec3 dir{0};
    int bounceTime = 2;
    gm::PrefabRef bombExplotion;

    // The height of the blast it leaves.
    static constexpr float kBlastHeight = 0.2f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;

    // The upward push of a bounce with this many bounces left.
    static float BounceForce(int bounceTime);

private:
    void DestroyBomb();
    gm::Ref<gm::Rigidbody> rb;
    bool exploded_ = false;
};

} // namespace gunman
