#pragma once
// The shapes MeshRenderer names, built once on the CPU at start-up (see MeshRenderer.h for their sizes).
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/visual/MeshRenderer.h"

namespace gm::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

MeshData BuildPrimitive(PrimitiveMesh mesh);

} // namespace gm::render
