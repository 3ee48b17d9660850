#pragma once
// One piece of map geometry as the navmesh builder takes it: a world-space oriented box that is either
// walkable ground (its upward faces can be walked on) or a solid obstacle (nothing can be walked on it).
#include "engine/core/MathUtil.h"

namespace gm {

struct NavBox {
    Vec3 center{0};
    Vec3 halfExtents{0.5f};
    Quat rotation{1, 0, 0, 0};
    bool walkable = false;
};

} // namespace gm
