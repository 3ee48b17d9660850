/*
 * Places a primitive mesh in the world and ties its shape and material settings to content fields.
 */
#include "engine/visual/MeshRenderer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Transform.h"

namespace gm {

GM_REGISTER_COMPONENT(MeshRenderer)

Mat4 MeshRenderer::ModelMatrix() const {
    // Applied right to left: size, rotation and offset in the node's axes, then the node's world
    // matrix, whose scale therefore stretches the offset too.
    return transform().localToWorldMatrix() * math::TRS(offset, rotation, size);
}

void MeshRenderer::Describe(Fields& f) {
    f.Field("mesh", mesh)
        .Field("offset", offset)
        .Field("rotation", rotation)
        .Field("size", size)
        .Field("color", color)
        .Field("emissive", emissive)
        .Field("grid", grid)
        .Field("unlit", unlit)
        .Field("castShadows", castShadows)
        .Field("texture", texture)
        .Field("textureScale", textureScale)
        .Field("textureOffset", textureOffset);
}

} // namespace gm
