#pragma once
// Aiming helpers of the bosses that throw or cast.
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

namespace gunman {

namespace BossAim {

// A new copy of the template at `from`, turned to look at `target`, levelled to its heading and
// turned `offset` degrees more; null, logged for `who`, when the template or the point is missing.
gm::GameObject* Launch(const gm::PrefabRef& prefab, const gm::GameObject* from, const gm::Vec3& target, float offset,
                       const gm::GameObject& who);

// The same, handing back the projectile component with the boss's damage as a whole number.
template <class T>
T* Launch(const gm::PrefabRef& prefab, const gm::GameObject* from, const gm::Vec3& target, float offset, float damage,
          const gm::GameObject& who) {
    gm::GameObject* made = Launch(prefab, from, target, offset, who);
    T* shot = made ? made->GetComponent<T>() : nullptr;
    if (shot) shot->damage = static_cast<int>(damage);
    return shot;
}

// A point less the position of the node's parent (the origin when it has none).
gm::Vec3 LessParent(const gm::Transform& node, const gm::Vec3& point);

} // namespace BossAim

} // namespace gunman
