#pragma once
// Built navmeshes by map, for the life of the process: reloading a map (the next attempt at a level)
// reuses its mesh. The key is the map template's name; a fingerprint of the geometry and settings
// guards against two different maps sharing a name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavBox.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace gm {

class NavMeshCache {
public:
    // The cached mesh for key when its geometry is the same, else a fresh build (cached in its place).
    // Null when the geometry has nothing walkable; `error` then says why.
    static std::shared_ptr<const NavMesh> GetOrBuild(const std::string& key, const std::vector<NavBox>& boxes,
                                                     const NavMeshSettings& settings, std::string* error = nullptr);
    static void Clear();

    static uint64_t Fingerprint(const std::vector<NavBox>& boxes, const NavMeshSettings& settings);
};

} // namespace gm
