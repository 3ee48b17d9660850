#pragma once
// A mover with a hook for contacts.
#include "combat/MoveController.h"

namespace gm {
class Collider;
}

class BehavierController : public MoveController {
public:
    virtual void OnCollsion(gm::Collider* _hit) {}

protected:
    void Move(const gm::Vec3& _direction) override { MoveController::Move(_direction); }
};
