/*
 * Forwards the static queries to the physics world of whichever scene is active at the time of the
 * call. Without an active scene or a physics world in it, they report no hits. The trigger setting
 * is reduced to a yes or no here, which is where the defaults of the queries differ.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace gm {
namespace {

PhysicsWorld* ActiveWorld() {
    Scene* scene = Scene::Active();
    return scene ? scene->FindService<PhysicsWorld>() : nullptr;
}

} // namespace

// Goes through the collider reference on each call and gives null when that yields no collider.
Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = ActiveWorld();
    if (!world) return {};
    // UseDefault passes this test, so overlaps include triggers unless told to ignore them.
    return world->OverlapSphere(position, radius, layerMask, triggers != QueryTriggerInteraction::Ignore);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                      RaycastHit* hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = ActiveWorld();
    if (!world) return false;
    // Here UseDefault fails the test: a ray meets triggers only on an explicit Collide.
    return world->Raycast(origin, direction, maxDistance, layerMask, triggers == QueryTriggerInteraction::Collide, hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = ActiveWorld();
    if (!world) return {};
    return world->SphereCastAll(origin, radius, direction, maxDistance, layerMask,
                                triggers != QueryTriggerInteraction::Ignore);
}

} // namespace gm
