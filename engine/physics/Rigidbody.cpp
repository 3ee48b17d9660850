/*
 * Collects the pushes given to a body between physics steps and ties its stay in the physics world
 * to being enabled. Enabling looks up the scene's world and keeps the pointer, which disabling and
 * destruction then use.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/internal/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace gm {
namespace {

// Starts at 1 and only grows, so serials follow creation order. There is no lock, so bodies must
// not be constructed on several threads at once.
uint64_t nextSerial = 1;

} // namespace

Rigidbody::Rigidbody() : serial_(nextSerial++) {}

Rigidbody::~Rigidbody() {
    if (registered_ && world_) world_->Forget(*this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic || !registered_) return;  // nothing to push while switched off
    // One NaN or infinity added to a pending sum would spoil every later push in it.
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
        Log::Warningf("Rigidbody.AddForce on {}: ignored a force that is not a number", gameObject()->name);
        return;
    }
    // Pushes of one mode add up: two forces of 10 wait as 20.
    switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

void Rigidbody::OnEnable() {
    world_ = &scene().Service<PhysicsWorld>();
    world_->Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::Describe(Fields& fields) {
    fields.Field("mass", mass).Field("drag", drag).Field("useGravity", useGravity).Field("isKinematic", isKinematic);
    fields.Field("freezeRotation", freezeRotation);
}

GM_REGISTER_COMPONENT(Rigidbody)

} // namespace gm
