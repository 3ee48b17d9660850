#pragma once
// A capsule along its object's local y axis; `height` is end to end, caps included.
#include "engine/physics/Collider.h"

namespace gm {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;

    void Describe(Fields& fields) override;
    ColliderShape LocalShape() const override;
};

} // namespace gm
