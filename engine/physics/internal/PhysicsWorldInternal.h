#pragma once
// What the physics world's own files share (PhysicsWorld*.cpp): Bullet's objects, the conversions,
// the broad-phase rules and the shapes. Nothing outside engine/physics includes it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace gm {
namespace physics_world {

inline constexpr float kSkin = 0.01f;         // contact distance of the mover: touching within it counts
inline constexpr float kMaxRayLength = 1e6f;  // "infinite" rays stop here
inline constexpr int kMaxMoveSteps = 256;

inline btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 Gm(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion Bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat Gm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline Collider* AsCollider(const btCollisionObject* o) {
    return ProxyKindOf(*o) == kColliderProxy ? static_cast<Collider*>(ProxyOwner(*o)) : nullptr;
}

inline int ClaimId(uint64_t serial) { return static_cast<int>(serial & 0x7fffffff) | 1; }

// Who meets whom in Bullet's broad phase. Collider pairs exist only for trigger detection (the exact
// test is ours); bodies meet other bodies and the solid colliders that no simulated body stands for.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        Component* ca = ProxyOwner(*a);
        Component* cb = ProxyOwner(*b);
        if (!ca || !cb || ca->gameObject() == cb->gameObject()) return false;
        const int fa = ProxyFlagsOf(*a), fb = ProxyFlagsOf(*b);
        const bool colliderA = ProxyKindOf(*a) == kColliderProxy, colliderB = ProxyKindOf(*b) == kColliderProxy;
        if (colliderA && colliderB) {
            if (ProxyClaimOf(*a) != 0 && ProxyClaimOf(*a) == ProxyClaimOf(*b)) return false;
            return ((fa | fb) & kTriggerFlag) != 0;
        }
        if (!colliderA && !colliderB) return ((fa | fb) & kGhostFlag) == 0;
        const int collider = colliderA ? fa : fb, body = colliderA ? fb : fa;
        if (body & kGhostFlag) return false;
        return (collider & (kTriggerFlag | kBodyOwnedFlag)) == 0;
    }
};

// Only pairs with a body need contacts; collider pairs are read from the pair cache directly.
inline void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (ProxyKindOf(*a) != kBodyProxy && ProxyKindOf(*b) != kBodyProxy) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct Candidates : btBroadphaseRayCallback {
    std::vector<Collider*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        if (Collider* c = AsCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject))) found.push_back(c);
        return true;
    }
    void Sort() {
        std::sort(found.begin(), found.end(),
                  [](Collider* x, Collider* y) { return x->creationSerial() < y->creationSerial(); });
    }
};

// The Bullet shape of a world shape, and the numbers it was built from.
inline std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w, float dims[4]) {
    if (w.kind == WorldShape::Kind::Box) {
        dims[0] = 0, dims[1] = w.box.half.x, dims[2] = w.box.half.y, dims[3] = w.box.half.z;
        return std::make_unique<btBoxShape>(Bt(w.box.half));
    }
    const float half = glm::length(w.capsule.b - w.capsule.a) * 0.5f;
    dims[1] = w.capsule.radius, dims[2] = half, dims[3] = 0;
    if (half <= 1e-6f) {
        dims[0] = 1;
        return std::make_unique<btSphereShape>(w.capsule.radius);
    }
    dims[0] = 2;
    return std::make_unique<btCapsuleShape>(w.capsule.radius, half * 2);
}

inline btTransform ShapePose(const WorldShape& w) {
    if (w.kind == WorldShape::Kind::Box) return btTransform(Bt(w.box.rotation), Bt(w.box.center));
    return btTransform(Bt(w.rotation), Bt(w.Center()));
}

inline bool SameNumber(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

inline bool SameDims(const float a[4], const float b[4]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

} // namespace physics_world

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    physics_world::PairFilter filter;
};

// The colliders whose bounds meet the box lo..hi, in creation order.
template <class F>
void PhysicsWorld::ForEachCandidate(const Vec3& lo, const Vec3& hi, F&& f) {
    physics_world::Candidates found;
    bt_->broadphase.aabbTest(physics_world::Bt(lo), physics_world::Bt(hi), found);
    found.Sort();
    for (Collider* c : found.found)
        if (c->proxy_) f(*c);
}

} // namespace gm
