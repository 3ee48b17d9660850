#pragma once
// Base of every collider: a shape placed at `center` in its object's space, solid or a trigger volume,
// on its object's layer and tag. An enabled collider on an active object is in its scene's physics
// world; disabling it (or its object) takes it out at once.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Geometry.h"

namespace gm {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0};
    Vec3 size{0};
    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
};

// What a collider's fields describe, in its object's space.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, UprightCapsule };
    Kind kind = Kind::Box;
    Vec3 center{0};
    Vec3 size{1};
    float radius = 0.5f;
    float height = 2;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Vec3 center{0};
    bool isTrigger = false;

    Collider();
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& fields) override;
    bool CountsAsCollider() const override { return true; }

    virtual ColliderShape LocalShape() const = 0;
    // The shape where the object stands now.
    WorldShape ComputeWorldShape() const;
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const;

    // Colliders are ordered by creation; queries and trigger entries keep that order.
    uint64_t creationSerial() const { return serial_; }
    // In the physics world (enabled, object active).
    bool inWorld() const { return proxy_ != nullptr; }

private:
    friend class PhysicsWorld;
    uint64_t serial_;
    std::unique_ptr<ColliderProxy> proxy_;
    PhysicsWorld* world_ = nullptr;
};

WorldShape MakeWorldShape(const ColliderShape& shape, const Transform& transform);

} // namespace gm
