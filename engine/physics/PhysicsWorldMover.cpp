// The physics world: the character mover.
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

// Pushes the capsule out of every solid collider it overlaps; a few rounds settle corners.
bool PhysicsWorld::Resolve(CharacterController& cc, Capsule& capsule, Vec3& position, CollisionFlags& flags) {
    // A contact counts as ground when its normal leans no further from straight up than
    // slopeLimit: at 45 degrees groundY is about 0.707, so a normal with y 0.8 gives Below, -0.8
    // gives Above and 0.3 gives Sides.
    const float groundY = std::cos(cc.slopeLimit * math::Deg2Rad);
    const GameObject* self = cc.gameObject();
    bool touched = false;
    for (int round = 0; round < 4; ++round) {
        bool pushed = false;
        Vec3 lo = glm::min(capsule.a, capsule.b) - Vec3(capsule.radius + kSkin);
        Vec3 hi = glm::max(capsule.a, capsule.b) + Vec3(capsule.radius + kSkin);
        // Candidates come in creation order and each push moves the capsule at once, so later
        // colliders are tested against the corrected pose. The box is only rebuilt at the start of
        // the next round.
        ForEachCandidate(lo, hi, [&](Collider& other) {
            if (other.gameObject() == self || other.proxy_->trigger) return;
            Capsule probe{capsule.a, capsule.b, capsule.radius + kSkin};
            Vec3 n;
            float depth;
            if (!geom::Penetration(probe, other.proxy_->world, n, depth)) return;
            touched = true;
            if (n.y >= groundY) flags = flags | CollisionFlags::Below;
            else if (n.y <= -groundY) flags = flags | CollisionFlags::Above;
            else flags = flags | CollisionFlags::Sides;
            if (depth <= kSkin) return;
            // Leaves kSkin of the inflated probe's overlap in place, so the contact is still found
            // next time: a depth of 0.03 pushes by 0.02. A depth of 0.01 or less sets flags but
            // moves nothing.
            Vec3 push = n * (depth - kSkin);
            position += push;
            capsule.a += push;
            capsule.b += push;
            pushed = true;
        });
        if (!pushed) break;
    }
    return touched;
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& motion) {
    CollisionFlags flags = CollisionFlags::None;
    if (!cc.proxy_ || !Finite(motion)) return flags;
    SyncTransforms();
    Transform& t = cc.gameObject()->transform();
    Vec3 position = t.position();
    const Capsule start = cc.proxy_->world.capsule;
    // The capsule's ends are held relative to the transform, so both can be rebuilt from position
    // after each step, pushes included.
    const Vec3 offsetA = start.a - position, offsetB = start.b - position;
    // Small steps (half the radius at most), so that no wall is thinner than one step can skip.
    const float maxStep = std::max(start.radius * 0.5f, 0.01f);
    // With radius 0.5 a step is at most 0.25, so a motion of 1.1 takes 5 steps of 0.22. Zero
    // motion still takes one step, which resolves overlaps and reports contacts. Past
    // kMaxMoveSteps the steps grow longer than maxStep instead.
    const int steps = std::clamp(static_cast<int>(std::ceil(glm::length(motion) / maxStep)), 1, kMaxMoveSteps);
    const Vec3 step = motion / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        position += step;
        Capsule capsule{position + offsetA, position + offsetB, start.radius};
        Resolve(cc, capsule, position, flags);
    }
    t.SetPosition(position);
    SyncCollider(cc, false);
    return flags;
}

} // namespace gm
