#pragma once
// What projectiles, blasts and contact attacks strike. `hit` is the collider that was struck, for this
// call only. `from` is where the strike came from in the world (the attacker, the round's shooter or
// the round itself, the trap), for whoever shows it; a strike of unknown origin carries none.
#include <optional>

#include "engine/core/MathUtil.h"

namespace gm {
class Collider;
}

namespace gunman {

using HitFrom = std::optional<gm::Vec3>;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeHit(float damage, gm::Collider* hit, HitFrom from = std::nullopt) = 0;
    virtual void TakeDamage(float damage, HitFrom from = std::nullopt) = 0;
};

} // namespace gunman
