#pragma once
// Sits on a map's root and gives the scene the map's navmesh at the map's creation step: the ground
// and obstacles below it, built once per map (by cacheKey, else the root's name) and reused when the
// map is loaded again. A map without ground has no navmesh; its agents stay where they are.
#include <string>

#include "engine/content/Layers.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshSettings.h"

namespace gm {

class NavMeshSurface : public Component {
public:
    std::string cacheKey;
    std::string groundTag = "Ground";
    LayerMask layerMask = LayerMask::Everything();
    NavMeshSettings settings;

    // Collects the geometry again and hands the scene its mesh (from the cache when unchanged).
    bool BuildNavMesh();
    bool hasNavMesh() const { return built_; }

    void Awake() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

private:
    bool built_ = false;
};

} // namespace gm
