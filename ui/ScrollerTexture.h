#pragma once
// Scrolls the picture on its node's mesh: speeScroll / 10 repeats a second along the picture's x
// axis (isDirX) or its y axis.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {
class MeshRenderer;
}

namespace gunman {

class ScrollerTexture : public gm::Component {
public:
    float speeScroll = 0;
    bool isDirX = false;

    void Start() override;
    void Update() override;
    void Describe(gm::Fields& f) override;

    float Offset() const { return offset; }

private:
    gm::Ref<gm::MeshRenderer> _material;
    // Kept within one repeat: the picture looks the same, and the sum never loses its precision over
    // a long run.
    float offset = 0;
};

} // namespace gunman
