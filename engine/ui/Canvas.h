#pragma once
// The root of a user-interface tree. An overlay canvas covers the screen; a world-space canvas (the
// health bar above a character) lies in its node's x-y plane and the renderer places it in the world.
// With a reference resolution, canvas units scale with the screen (blending the width and height
// ratios by matchWidthOrHeight, or with expand the smaller of the two, so the whole reference layout
// fits a screen of any shape); without one, a canvas unit is a pixel.
#include <cstdint>

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Rect.h"

namespace gm {

enum class RenderMode : int32_t { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws on top of (and takes pointers before) lower
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0.5f;
    // The smaller ratio wins: a phone taller than the reference is matched on its width.
    bool expand = false;

    // Pixels per canvas unit.
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The outermost canvas this one sits in (itself when it is a root).
    Canvas* rootCanvas();
    bool isOverlay() const;

    void Describe(Fields& f) override;
};

} // namespace gm

GM_ENUM_NAMES(gm::RenderMode, ScreenSpaceOverlay, WorldSpace)
