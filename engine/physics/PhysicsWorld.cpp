/*
 * Sets up the Bullet world with its pair filter and contact callback, takes one step per
 * fixed-step phase, and detaches the remaining colliders and bodies on destruction.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorldInternal.h"

namespace gm {

using namespace physics_world;

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), bt_(std::make_unique<Bullet>()) {
    // Gravity and drag are applied by us (each body has its own switch); Bullet only moves and collides.
    bt_->world.setGravity(btVector3(0, 0, 0));
    // Bullet then refreshes the bounds of active objects only, so others that are moved need
    // theirs updated explicitly.
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->dispatcher.setNearCallback(NearCallback);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        Unregister(*c);
        // The collider may outlive the world, and its OnDisable calls through this pointer when it
        // is set.
        c->world_ = nullptr;
    }
    // Walks a copy because Forget erases from bodies_.
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) {
        Forget(*b);
        b->world_ = nullptr;
    }
}

void PhysicsWorld::RunPhase(ScenePhase phase) {
    if (phase == ScenePhase::FixedStep) Step(Time::fixedDeltaTime());
}

} // namespace gm
