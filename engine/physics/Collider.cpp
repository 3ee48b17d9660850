/*
 * Turns a collider's local description into a world-space shape and ties its life to the scene's
 * physics world. Enabling looks up the PhysicsWorld service and registers; disabling, or
 * destruction while still registered, unregisters. MakeWorldShape reduces the four local kinds to
 * a box or a capsule, so scale and turn are settled here and the geometry tests need no transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/internal/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace gm {
namespace {

// Only ever grows, so comparing two serials gives creation order.
uint64_t nextSerial = 1;

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

} // namespace

Collider::Collider() : serial_(nextSerial++) {}

Collider::~Collider() {
    // A live proxy means the collider is still registered, and the world would otherwise keep a
    // pointer to it.
    if (proxy_ && world_) world_->Unregister(*this);
}

void Collider::OnEnable() {
    world_ = &scene().Service<PhysicsWorld>();
    world_->Register(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Collider::Describe(Fields& fields) { fields.Field("center", center).Field("isTrigger", isTrigger); }

WorldShape Collider::ComputeWorldShape() const { return MakeWorldShape(LocalShape(), gameObject()->transform()); }

Bounds Collider::bounds() const {
    Vec3 lo, hi;
    // While registered, the answer is the shape stored in the proxy; otherwise it is worked out
    // from the transform.
    if (proxy_) proxy_->world.Bounds(lo, hi);
    else ComputeWorldShape().Bounds(lo, hi);
    return Bounds{(lo + hi) * 0.5f, hi - lo};
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

WorldShape MakeWorldShape(const ColliderShape& s, const Transform& t) {
    WorldShape w;
    const Vec3 scale = glm::abs(t.lossyScale());
    const Quat rotation = t.rotation();
    const Vec3 centre = t.TransformPoint(s.center);
    using K = ColliderShape::Kind;
    if (s.kind == K::Box) {
        w.kind = WorldShape::Kind::Box;
        w.box = Obb{centre, rotation, glm::abs(s.size) * scale * 0.5f};
        w.rotation = rotation;
        return w;
    }
    w.kind = WorldShape::Kind::Capsule;
    if (s.kind == K::Sphere) {
        // A sphere can't become an ellipsoid, so the largest axis wins: radius 0.5 under scale (1,
        // 2, 4) becomes 2.
        w.capsule = Capsule{centre, centre, std::abs(s.radius) * std::max(scale.x, std::max(scale.y, scale.z))};
        w.rotation = rotation;
        return w;
    }
    // The mover's capsule stays upright whatever its object's turn.
    const bool upright = s.kind == K::UprightCapsule;
    const Quat frame = upright ? Quat(1, 0, 0, 0) : rotation;
    const float radius = std::abs(s.radius) * MaxAbs(scale.x, scale.z);
    // Height includes both caps: height 2 and radius 0.5 at scale 1 leave a half segment of 0.5. A
    // height below the diameter gives 0, a sphere.
    const float half = std::max(0.0f, std::abs(s.height) * scale.y * 0.5f - radius);
    const Vec3 axis = frame * Vec3(0, 1, 0);
    w.capsule = Capsule{centre - axis * half, centre + axis * half, radius};
    w.rotation = frame;
    return w;
}

} // namespace gm
