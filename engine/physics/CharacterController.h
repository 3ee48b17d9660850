#pragma once
// The walking capsule: Move(motion) goes as far as solid colliders allow, sliding along what it
// meets. It is a collider itself (solid, upright whatever its object's turn), so trigger volumes it
// walks into raise their entries and queries find it.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace gm {

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint32_t(a) | uint32_t(b));
}
inline bool Any(CollisionFlags f, CollisionFlags bit) { return (uint32_t(f) & uint32_t(bit)) != 0; }

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    float slopeLimit = 45;  // degrees; a contact flatter than this is ground

    CollisionFlags Move(const Vec3& motion);
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // How fast the last Move actually carried it (after walls), per second of that frame.
    Vec3 velocity() const { return velocity_; }

    void Describe(Fields& fields) override;
    ColliderShape LocalShape() const override;

private:
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0};
};

} // namespace gm
