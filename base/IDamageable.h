#pragma once
// What projectiles, blasts and contact attacks strike. `hit` is the collider that was struck, for this
// call only.
namespace gm {
class Collider;
}

namespace gunman {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeHit(float damage, gm::Collider* hit) = 0;
    virtual void TakeDamage(float damage) = 0;
};

} // namespace gunman
