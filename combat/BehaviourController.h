#pragma once
// A mover with a hook for contacts.
#include "combat/MoveController.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace gm {
class Collider;
class SphereCollider;
}

namespace gunman {

class BehaviourController : public MoveController {
public:
    virtual void OnCollision(gm::Collider* _hit) {}
    // A round taken from the pool starts a new flight.
    void OnEnable() override { launched_ = false; }

    // Where what it strikes is told the strike came from: where this flight began (its first swept
    // step since it was last enabled), else where it is now.
    gm::Vec3 LaunchPoint() const { return launched_ ? launchPoint_ : transform().position(); }

protected:
    void Move(const gm::Vec3& _direction) override { MoveController::Move(_direction); }
    // Move, and have the way it went tested after this frame's updates (ProjectileSweep): whatever the
    // object's trigger sphere met on it reaches OnTriggerEnter, nearest first. Without a trigger
    // sphere it only moves.
    void MoveSwept(const gm::Vec3& _direction);
    // Once it has left the arena (ArenaBounds): it will meet nothing more.
    bool OutOfArena() const;

private:
    gm::SphereCollider* TriggerSphere();
    gm::Ref<gm::SphereCollider> sphere_;
    bool sphereLooked_ = false;
    bool launched_ = false;
    gm::Vec3 launchPoint_{0};
};

} // namespace gunman
