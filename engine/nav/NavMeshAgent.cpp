/*
 * Holds an agent's destination and settings, and ties it to the scene's NavigationWorld. Enabling
 * registers the agent there and disabling removes it; SetDestination and Warp refuse while it is
 * inactive. Target changes are recorded in hasTarget_ and target_ and flagged by targetDirty_.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavigationWorld.h"

namespace gm {

GM_REGISTER_COMPONENT(NavMeshAgent)

bool NavMeshAgent::SetDestination(const Vec3& point) {
    if (!isActiveAndEnabled()) return false;
    Vec3 nearest;
    // A failed lookup returns before anything changes, so an earlier target stays in force.
    if (!scene().Service<NavigationWorld>().NearestPoint(point, nearest)) return false;
    // Compared after snapping, so different points with the same nearest point do not raise
    // targetDirty_ again.
    if (hasTarget_ && glm::all(glm::equal(nearest, target_))) return true;  // callers re-send every frame
    hasTarget_ = true;
    targetDirty_ = true;
    target_ = nearest;
    return true;
}

Vec3 NavMeshAgent::destination() const { return hasTarget_ ? target_ : transform().position(); }

void NavMeshAgent::ResetPath() {
    if (!hasTarget_) return;
    hasTarget_ = false;
    targetDirty_ = true;
    remaining_ = 0;
}

bool NavMeshAgent::Warp(const Vec3& point) {
    if (!isActiveAndEnabled()) return false;
    return scene().Service<NavigationWorld>().Warp(*this, point);
}

void NavMeshAgent::OnEnable() { scene().Service<NavigationWorld>().Register(*this); }

void NavMeshAgent::OnDisable() {
    // Looks the service up without relying on it, as it may be absent when the agent is disabled.
    if (auto* world = scene().FindService<NavigationWorld>()) world->Unregister(*this);
}

void NavMeshAgent::Describe(Fields& f) {
    f.Field("speed", speed).Field("angularSpeed", angularSpeed).Field("acceleration", acceleration);
    f.Field("stoppingDistance", stoppingDistance).Field("radius", radius).Field("height", height);
    f.Field("isStopped", isStopped).Field("updatePosition", updatePosition).Field("updateRotation", updateRotation);
}

} // namespace gm
