#pragma once
// How an object looks: one primitive shape with a flat material. The renderer draws it at the node's
// pose, moved by offset, turned by rotation and sized by size in the node's own axes.
//
// Shapes at size 1: Box a unit cube; Sphere of diameter 1; Capsule and Cylinder 1 wide and 2 tall;
// Cone 1 wide and 1 tall, base down; Plane 10 x 10 on x-z facing +y; Quad 1 x 1 on x-y facing -z
// (towards a camera that looks along +z). All are centred on the node.
#include <cstdint>

#include "engine/content/EnumNames.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Sprite.h"

namespace gm {

enum class PrimitiveMesh : int32_t { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vec3 offset{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 size{1};
    Color color{0.8f, 0.8f, 0.8f, 1};
    // Added after lighting: glowing parts (muzzle flashes, lasers, the open lift) stay bright in shade.
    Color emissive{0, 0, 0, 1};
    // A ground grid in darker lines, one cell per world unit, so movement reads on a flat floor.
    bool grid = false;
    bool unlit = false;
    bool castShadows = true;
    // A picture laid on each face (the plane's whole face, a box's every side once), multiplying the
    // colour. It repeats: textureScale is how many times across each face, textureOffset moves it by
    // whole repeats per unit.
    Sprite texture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};

    // The mesh's model matrix: the node's world matrix with offset, rotation and size applied.
    Mat4 ModelMatrix() const;

    void Describe(Fields& f) override;
};

} // namespace gm

GM_ENUM_NAMES(gm::PrimitiveMesh, Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad)
