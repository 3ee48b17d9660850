#pragma once
// A box that only the navmesh sees: walkable ground when its object is tagged as ground, else a
// blocker. For walkable or blocked areas that have no collider of their own.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gm {

class NavMeshSource : public Component {
public:
    Vec3 center{0};
    Vec3 size{1};

    void Describe(Fields& f) override;
};

} // namespace gm
