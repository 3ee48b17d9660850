#pragma once
// Turns map geometry into a navmesh: boxes are voxelised with Recast (walkable ground on its upward
// faces, obstacles as solid columns), the walkable area is shrunk by the agent radius, and the result
// becomes one Detour tile.
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavBox.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace gm {

class NavMeshBuilder {
public:
    // Null when nothing is walkable (no ground, or every bit of it covered); `error` says why.
    static std::shared_ptr<const NavMesh> Build(const std::vector<NavBox>& boxes, const NavMeshSettings& settings,
                                                std::string* error = nullptr);
};

} // namespace gm
