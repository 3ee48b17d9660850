/*
 * Moves a projectile a step at a time and hands each step to the sweep, remembering where the
 * flight began.
 */
#include "combat/BehaviourController.h"

#include "combat/ArenaBounds.h"
#include "combat/ProjectileSweep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"

namespace gunman {

void BehaviourController::MoveSwept(const gm::Vec3& _direction) {
    // Read before Move, because both the sweep and the launch point need the place the step
    // started from.
    const gm::Vec3 from = transform().position();
    if (!launched_) {
        launched_ = true;
        launchPoint_ = from;
    }
    Move(_direction);
    if (gm::SphereCollider* sphere = TriggerSphere()) scene().Service<ProjectileSweep>().Add(*this, *sphere, from);
}

bool BehaviourController::OutOfArena() const { return ArenaBounds::Outside(transform().position()); }

gm::SphereCollider* BehaviourController::TriggerSphere() {
    // The first trigger sphere found is kept, and a miss is remembered too, so a sphere added
    // after the first swept step is not picked up.
    if (!sphereLooked_) {
        sphereLooked_ = true;
        for (gm::SphereCollider* s : gameObject()->GetComponents<gm::SphereCollider>())
            if (s->isTrigger) {
                sphere_ = s;
                break;
            }
    }
    return sphere_.Get();
}

} // namespace gunman
