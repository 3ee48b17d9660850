#include "combat/ProjectileSweep.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

bool InPlay(const gm::Component& c) { return c.isActiveAndEnabled() && !c.gameObject()->isDestroying(); }

} // namespace

void ProjectileSweep::Add(gm::Component& projectile, gm::SphereCollider& sphere, const gm::Vec3& from) {
    paths_.push_back({gm::Ref<gm::Component>(&projectile), gm::Ref<gm::SphereCollider>(&sphere), from});
}

void ProjectileSweep::RunPhase(gm::ScenePhase phase) {
    if (phase != gm::ScenePhase::AfterUpdate || paths_.empty()) return;
    // A handler may fire or end projectiles: those join next frame's list.
    running_.swap(paths_);
    for (const Path& path : running_) {
        gm::Component* projectile = path.projectile.Get();
        gm::SphereCollider* sphere = path.sphere.Get();
        if (!projectile || !sphere || !InPlay(*projectile) || !sphere->inWorld()) continue;
        const gm::Vec3 step = projectile->transform().position() - path.from;
        const float length = glm::length(step);
        if (!(length > 0)) continue;
        const gm::WorldShape shape = sphere->ComputeWorldShape();
        const gm::Vec3 to = shape.Center();
        const gm::GameObject* self = projectile->gameObject();
        for (const gm::RaycastHit& hit : gm::Physics::SphereCastAll(to - step, shape.capsule.radius, step, length)) {
            gm::Collider* other = hit.collider.Get();
            if (!other || !other->inWorld() || other->gameObject() == self) continue;
            projectile->OnTriggerEnter(*other);
            if (!InPlay(*projectile)) break;
        }
    }
    running_.clear();
}
