/*
 * Works out how far a canvas scales its reference resolution to the screen, and finds the
 * outermost canvas above it, whose render mode decides for those nested inside.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"

namespace gm {

GM_REGISTER_COMPONENT(Canvas)

float Canvas::scaleFactor() const {
    // Written as a negated comparison so that NaN also gives scale 1.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
    const float lw = std::log2(Screen::width() / referenceResolution.x);
    const float lh = std::log2(Screen::height() / referenceResolution.y);
    if (expand) return std::exp2(std::min(lw, lh));
    const float match = math::Clamp01(matchWidthOrHeight);
    // Blending logarithms balances opposite ratios: twice the width and half the height at match
    // 0.5 give 1, not 1.25.
    return std::exp2(lw + (lh - lw) * match);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Climbs to the top without stopping, so the outermost canvas wins.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isOverlay() const {
    return const_cast<Canvas*>(this)->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
}

void Canvas::Describe(Fields& f) {
    f.Field("renderMode", renderMode)
        .Field("sortingOrder", sortingOrder)
        .Field("referenceResolution", referenceResolution)
        .Field("matchWidthOrHeight", matchWidthOrHeight)
        .Field("expand", expand);
}

} // namespace gm
