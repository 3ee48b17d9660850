/*
 * Passes a requested motion to the physics world, then records what came of it: the contact flags,
 * whether the character is grounded, and the speed really reached.
 */
#include "engine/physics/CharacterController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace gm {

CollisionFlags CharacterController::Move(const Vec3& motion) {
    // A mover that is switched off (or on an inactive object) stays where it is.
    PhysicsWorld* world = inWorld() ? scene().FindService<PhysicsWorld>() : nullptr;
    // The stored flags, grounded state and velocity keep the values of the last Move that ran.
    if (!world) return CollisionFlags::None;
    const Vec3 before = transform().position();
    flags_ = world->MoveCharacter(*this, motion);
    grounded_ = Any(flags_, CollisionFlags::Below);
    const float dt = Time::deltaTime();
    // Moving 0.1 units in a 0.02 s frame gives 5 per second; a zero dt gives zero, not a division
    // by zero.
    velocity_ = dt > 0 ? (transform().position() - before) / dt : Vec3(0);
    return flags_;
}

void CharacterController::Describe(Fields& fields) {
    // Does not call Collider::Describe, so center is listed here and isTrigger is not a field.
    fields.Field("center", center).Field("radius", radius).Field("height", height).Field("slopeLimit", slopeLimit);
}

ColliderShape CharacterController::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::UprightCapsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

GM_REGISTER_COMPONENT(CharacterController)

} // namespace gm
