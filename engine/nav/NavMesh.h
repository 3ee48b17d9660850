#pragma once
// A built navmesh: owns the Detour mesh that queries and crowds run on. Immutable once built, so one
// instance is shared by every scene that loads the same map.
#include <memory>

#include "engine/core/MathUtil.h"

class dtNavMesh;

namespace gm {

class NavMesh {
public:
    NavMesh(dtNavMesh* mesh, Vec3 boundsMin, Vec3 boundsMax, int polyCount);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Detour's API is not const-correct; crowds and queries only read the mesh.
    dtNavMesh* detour() const { return mesh_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    int polyCount() const { return polyCount_; }

private:
    dtNavMesh* mesh_;
    Vec3 boundsMin_, boundsMax_;
    int polyCount_;
};

} // namespace gm
