// The physics world: colliders entering and leaving it, and placed where their transforms are.
#include "engine/physics/internal/PhysicsWorldInternal.h"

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

namespace gm {

using namespace physics_world;

void PhysicsWorld::Register(Collider& c) {
    if (c.proxy_) return;
    c.world_ = this;
    c.proxy_ = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *c.proxy_;
    SetProxyOwner(p.object, c, kColliderProxy);
    p.local = c.LocalShape();
    p.trigger = c.isTrigger && p.local.kind != ColliderShape::Kind::UprightCapsule;
    p.world = MakeWorldShape(p.local, c.gameObject()->transform());
    p.version = c.gameObject()->transform().version();
    p.shape = MakeShape(p.world, p.shapeDims);
    p.object.setCollisionShape(p.shape.get());
    p.object.setWorldTransform(ShapePose(p.world));
    p.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    SetProxyFlags(p.object, p.trigger ? kTriggerFlag : 0, 0);  // Bullet starts the claim at -1
    // Static for Bullet: only we move it, so the world never updates its bounds on its own.
    p.object.forceActivationState(ISLAND_SLEEPING);
    bt_->world.addCollisionObject(&p.object);
    auto at = std::upper_bound(colliders_.begin(), colliders_.end(), &c, [](Collider* x, Collider* y) {
        return x->creationSerial() < y->creationSerial();
    });
    colliders_.insert(at, &c);
    ++colliderChanges_;
    if (p.trigger) ++triggerCount_;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (!c.proxy_) return;
    bt_->world.removeCollisionObject(&c.proxy_->object);
    if (c.proxy_->trigger) --triggerCount_;
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), c.serial_,
                               [](Collider* x, uint64_t s) { return x->creationSerial() < s; });
    if (it != colliders_.end() && *it == &c) colliders_.erase(it);
    ++colliderChanges_;
    std::erase_if(overlaps_, [&](const PairKey& k) { return k.first == c.serial_ || k.second == c.serial_; });
    if (delivering_) disabledInStep_.insert(c.serial_);
    c.proxy_.reset();
}

void PhysicsWorld::SetBroadphaseFlags(Collider& c, bool trigger, bool bodyOwned, int claim) {
    ColliderProxy& p = *c.proxy_;
    if (p.trigger != trigger) triggerCount_ += trigger ? 1 : -1;
    p.trigger = trigger;
    p.bodyOwned = bodyOwned;
    p.claim = claim;
    // Pairs are filtered when they form, so the object goes out and back in to be filtered anew.
    bt_->world.removeCollisionObject(&p.object);
    SetProxyFlags(p.object, (trigger ? kTriggerFlag : 0) | (bodyOwned ? kBodyOwnedFlag : 0), claim);
    p.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    bt_->world.addCollisionObject(&p.object);
}

void PhysicsWorld::SyncCollider(Collider& c, bool checkShape) {
    ColliderProxy& p = *c.proxy_;
    const Transform& t = c.gameObject()->transform();
    const bool trigger = c.isTrigger && p.local.kind != ColliderShape::Kind::UprightCapsule;
    if (trigger != p.trigger) SetBroadphaseFlags(c, trigger, p.bodyOwned, p.claim);
    ColliderShape local = checkShape ? c.LocalShape() : p.local;
    if (t.version() == p.version && local == p.local) return;
    p.local = local;
    p.version = t.version();
    p.world = MakeWorldShape(local, t);
    float dims[4];
    std::unique_ptr<btCollisionShape> shape = MakeShape(p.world, dims);
    if (!SameDims(dims, p.shapeDims)) {
        // A new shape invalidates the contact algorithms cached for the old one.
        bt_->world.removeCollisionObject(&p.object);
        p.shape = std::move(shape);
        std::copy(dims, dims + 4, p.shapeDims);
        p.object.setCollisionShape(p.shape.get());
        p.object.setWorldTransform(ShapePose(p.world));
        bt_->world.addCollisionObject(&p.object);
        return;
    }
    p.object.setWorldTransform(ShapePose(p.world));
    bt_->world.updateSingleAabb(&p.object);
}

void PhysicsWorld::SyncTransforms() {
    // Moves are seen at once; changed fields (size, radius...) from the next frame, which spares the
    // many queries of one frame a look at every collider's fields.
    const bool checkShape = Time::frameCount() != shapesCheckedFrame_;
    // Nothing has moved since the last sync: the queries of one frame share it.
    if (!checkShape && Transform::LatestVersion() == syncedTransforms_ && colliderChanges_ == syncedColliders_) return;
    shapesCheckedFrame_ = Time::frameCount();
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i], checkShape);
    syncedTransforms_ = Transform::LatestVersion();
    syncedColliders_ = colliderChanges_;
}

} // namespace gm
