#pragma once
// What the physics world keeps for each collider and rigid body it holds (Bullet objects live here,
// out of the components' headers).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"

namespace gm {

// Which kind of proxy a Bullet object belongs to.
enum ProxyKind : int { kColliderProxy = 1, kBodyProxy = 2 };
enum ProxyFlags : int {
    kTriggerFlag = 1,    // a trigger volume
    kBodyOwnedFlag = 2,  // claimed by a simulated rigid body, which stands for it in collisions
    kGhostFlag = 4,      // a rigid body with no solid collider: it falls and moves but touches nothing
};

// Every Bullet object the world holds carries its Component as the user pointer and three user
// indices, read and written only through these: (1) its ProxyKind, (2) its ProxyFlags bits, (3) its
// claim, the creation serial (truncated, never 0) of the rigid body that stands for it, 0 for none.
inline void SetProxyOwner(btCollisionObject& o, Component& owner, ProxyKind kind) {
    o.setUserPointer(&owner);
    o.setUserIndex(kind);
}
inline void SetProxyFlags(btCollisionObject& o, int flags, int claim) {
    o.setUserIndex2(flags);
    o.setUserIndex3(claim);
}
inline Component* ProxyOwner(const btCollisionObject& o) { return static_cast<Component*>(o.getUserPointer()); }
inline int ProxyKindOf(const btCollisionObject& o) { return o.getUserIndex(); }
inline int ProxyFlagsOf(const btCollisionObject& o) { return o.getUserIndex2(); }
inline int ProxyClaimOf(const btCollisionObject& o) { return o.getUserIndex3(); }

struct ColliderProxy {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    WorldShape world;
    ColliderShape local;
    uint64_t version = ~0ull;
    float shapeDims[4] = {-1, -1, -1, -1};  // what `shape` was built for
    bool trigger = false;
    bool bodyOwned = false;
    int claim = 0;
};

struct BodyProxy {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btCollisionShape> placeholder;
    std::vector<std::pair<uint64_t, ColliderShape>> signature;  // the solid colliders it was built from
    Vec3 scale{1};
    float mass = 0;           // as used
    float requestedMass = 0;  // as set on the component
    bool freezeRotation = false;
    uint64_t version = ~0ull;
};

} // namespace gm
