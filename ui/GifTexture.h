#pragma once
// Tiles the picture on its node's mesh by the size of a node, so a stretched wall or floor keeps its
// pattern at one density: tileX repeats per 100 units of x scale, tileY per 100 of y (or z) scale.
// Computed once at first activation; later scale changes leave it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gm {
class MeshRenderer;
}

namespace gunman {

class GifTexture : public gm::Component {
public:
    void Start() override;
    void Describe(gm::Fields& f) override;

    // Template data.
    bool isIgnoreParent = false;
    bool userZ = false;
    bool fixedY = false;
    float tileX = 50;
    float tileY = 50;
    gm::Ref<gm::GameObject> target;
    // The node's own look: each mesh renderer holds its own material values, so nothing is shared.
    gm::Ref<gm::MeshRenderer> mat;
};

} // namespace gunman
