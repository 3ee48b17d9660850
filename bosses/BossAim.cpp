/*
 * Spawns projectiles at an attack point with a level heading towards a target, and takes a
 * parent's position off a point.
 */
#include "bosses/BossAim.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace gunman {

namespace BossAim {

gm::GameObject* Launch(const gm::PrefabRef& prefab, const gm::GameObject* from, const gm::Vec3& target, float offset,
                       const gm::GameObject& who) {
    if (!from || !prefab) {
        gm::Log::Warningf("{}: no attack point or projectile template", who.name);
        return nullptr;
    }
    gm::GameObject* made = gm::Instantiate(prefab, from->transform().position(), gm::Quat(1, 0, 0, 0));
    if (!made) return nullptr;
    made->transform().LookAt(target);
    // Keeping yaw alone drops the pitch LookAt gives towards a higher or lower target. A heading
    // of 90 with an offset of -20 leaves at 70.
    const float yaw = gm::math::EulerAngles(made->transform().rotation()).y + offset;
    made->transform().SetRotation(gm::math::Euler(0, yaw, 0));
    return made;
}

gm::Vec3 LessParent(const gm::Transform& node, const gm::Vec3& point) {
    const gm::Transform* parent = node.parent();
    return parent ? point - parent->position() : point;
}

} // namespace BossAim

} // namespace gunman
