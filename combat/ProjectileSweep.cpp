#include "combat/ProjectileSweep.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace gunman {

namespace {

bool InPlay(const gm::Component& c) { return c.isActiveAndEnabled() && !c.gameObject()->isDestroying(); }

// What the other object hears of the projectile: every enabled component of it, as a physics step's
// entry would tell it (a gas canister goes off when a bullet enters it).
void TellOther(gm::Collider& other, gm::SphereCollider& sphere) {
    gm::Ref<gm::SphereCollider> self(&sphere);
    std::vector<gm::Ref<gm::Component>> listeners;
    for (gm::Component* c : other.gameObject()->GetComponents<gm::Component>()) listeners.emplace_back(c);
    for (const auto& ref : listeners) {
        gm::Component* c = ref.Get();
        if (c && c->isActiveAndEnabled() && self.Get()) c->OnTriggerEnter(*self.Get());
    }
}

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
            // Both sides hear of a contact met on the way, even when the first to hear took itself out
            // (a bullet stops at a gas canister and sets it off); one it already touched where it set off
            // was told to the other before.
            projectile->OnTriggerEnter(*other);
            gm::Collider* still = hit.collider.Get();
            gm::SphereCollider* mine = path.sphere.Get();
            if (hit.distance > 0 && still && mine && !still->gameObject()->isDestroying()) TellOther(*still, *mine);
            projectile = path.projectile.Get();
            if (!projectile || !InPlay(*projectile)) break;
        }
    }
    running_.clear();
}

} // namespace gunman
