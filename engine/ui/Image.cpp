/*
 * Maps an image's fields to content and keeps its fill amount within 0 to 1, with NaN counted as
 * an empty image.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(Image)

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : math::Clamp01(amount); }

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("sprite", sprite)
        .Field("imageType", type)  // "type" names the component in content
        .Field("fillMethod", fillMethod)
        .Field("fillOrigin", fillOrigin)
        .Field("fillClockwise", fillClockwise)
        .Field("preserveAspect", preserveAspect)
        .Field("cornerRadius", cornerRadius)
        .Field("lip", lip)
        .Field("fillAmount", fillAmount_);
    // Reading fills fillAmount_ directly, past the setter, so the value is clamped afterwards: 1.5
    // in content becomes 1.
    if (f.mode() == Fields::Mode::Read) SetFillAmount(fillAmount_);
}

} // namespace gm
