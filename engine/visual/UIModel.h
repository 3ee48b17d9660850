#pragma once
// A model drawn inside a user-interface rectangle, lit, in the canvas's drawing order: the shop's
// weapon previews and the HUD's pictures of characters. The model is fitted into the node's
// RectTransform (its bind-pose bounds, seen from the front, turned by rotation) and drawn over what
// the canvas drew before it. With animate on and an animator above, it poses like the world's models.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/visual/Model.h"

namespace gm {

class UIModel : public Component {
public:
    ModelRef model;
    Vec3 rotation{12, 155, 0};  // Euler degrees: a three-quarter view from a little above
    float spin = 0;             // degrees per second about the model's up axis
    float scale = 1;            // of the fitted size
    Color tint{1, 1, 1, 1};

    // The model's turn at a time (rotation, then the spin about its own up axis); the renderer passes
    // the unscaled clock, so a model turns on under a pause (the title's gunman).
    Quat Orientation(float now) const;

    void Describe(Fields& f) override;
};

} // namespace gm
