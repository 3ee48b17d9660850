#pragma once
// The sun of a scene: a directional light shining along its node's forward axis (+z). The renderer
// uses the first active one; a scene without one gets a sun like this one's defaults, high up behind
// the camera, with shadows.
#include <cstdint>

#include "engine/content/EnumNames.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace gm {

enum class LightType : int32_t { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 0.8f;
    // The light that reaches surfaces the sun does not: keeps the low-poly look from going black.
    // With the sun it adds up to about 1, so content colours show as written on sunlit floors.
    Color ambient{0.36f, 0.39f, 0.44f, 1};
    bool shadows = true;
    float shadowStrength = 0.55f;  // 0 no darkening, 1 shadowed surfaces get only the ambient light

    void Describe(Fields& f) override;
};

} // namespace gm

GM_ENUM_NAMES(gm::LightType, Directional)
