/*
 * Declares a collider shaped as a sphere, 0.5 in radius unless set.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace gm {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void Describe(Fields& fields) override;
    ColliderShape LocalShape() const override;
};

} // namespace gm
