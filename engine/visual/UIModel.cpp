/*
 * Registers UIModel and works out its orientation from the given time alone, with no stored angle.
 */
#include "engine/visual/UIModel.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(UIModel)

Quat UIModel::Orientation(float now) const {
    // Wrapped to one turn, so 730 degrees becomes 10; a non-finite product counts as none.
    const float turn = std::isfinite(spin * now) ? std::fmod(spin * now, 360.0f) : 0.0f;
    return math::Euler(rotation) * math::Euler(0, turn, 0);
}

void UIModel::Describe(Fields& f) {
    f.Field("model", model).Field("rotation", rotation).Field("spin", spin).Field("scale", scale).Field("tint", tint);
}

} // namespace gm
