/*
 * A box collider that adds full edge lengths, one unit each by default, to the base's centre.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace gm {

class BoxCollider : public Collider {
public:
    Vec3 size{1};

    void Describe(Fields& fields) override;
    ColliderShape LocalShape() const override;
};

} // namespace gm
