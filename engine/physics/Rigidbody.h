#pragma once
// A body that the physics step moves: gravity, drag, pushes, and collisions with solid colliders.
// Its object's solid colliders are its shape. A kinematic body only follows its transform; so does
// any body whose object is moved by code or a tween (it is placed there and keeps its velocity).
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gm {

class PhysicsWorld;
struct BodyProxy;

// How AddForce changes the velocity at the next physics step (dt = the fixed step):
// Force: force × dt ÷ mass; Acceleration: force × dt; Impulse: force ÷ mass; VelocityChange: force.
enum class ForceMode : int32_t { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    Vec3 velocity{0};
    Vec3 angularVelocity{0};  // radians per second

    Rigidbody();
    ~Rigidbody() override;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& fields) override;

    uint64_t creationSerial() const { return serial_; }

private:
    friend class PhysicsWorld;
    uint64_t serial_;
    std::unique_ptr<BodyProxy> proxy_;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    // Pushes waiting for the next step, by how they scale.
    Vec3 pendingForce_{0}, pendingAcceleration_{0}, pendingImpulse_{0}, pendingVelocityChange_{0};
};

} // namespace gm
