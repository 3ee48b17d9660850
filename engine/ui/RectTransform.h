#pragma once
// The layout rectangle of a user-interface node, placed in its parent's rectangle by anchors:
//
//   size  = (anchorMax - anchorMin) * parent size + sizeDelta
//   pivot = parent min + lerp(anchorMin, anchorMax, pivot) * parent size + anchoredPosition
//
// all in canvas units; the node's Transform scale (x, y) then scales the node and its children about
// the pivot. A node under an overlay canvas has a screen rectangle in pixels (bottom-left origin, y up);
// under a world-space canvas the same numbers are in the canvas node's own plane. Rotation is left to
// the renderer: rectangles and pointer tests stay axis-aligned.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Rect.h"

namespace gm {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle about the pivot in the node's own canvas units (scale not applied).
    Rect rect() const;
    // Where the node is drawn: pixels for an overlay canvas, every scale applied.
    Rect ScreenRect() const;
    // The pivot's place in the same space as ScreenRect.
    Vec2 ScreenPivot() const;
    bool ContainsScreenPoint(const Vec2& point) const { return ScreenRect().Contains(point); }

    // The canvas the node is drawn by (the nearest one up its hierarchy), or null.
    Canvas* canvas() const;

    void SetAnchors(const Vec2& min, const Vec2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors and offsets that make the node fill its parent.
    void Stretch();

    void Describe(Fields& f) override;

    // How a node's local canvas units map onto the canvas surface: surface = origin + scale * local.
    struct Frame {
        Vec2 origin{0, 0};
        Vec2 scale{1, 1};
        Rect local;  // the node's rectangle in its local units
        Rect Surface() const;
    };
    // The frame of any node: a canvas root covers the screen (overlay) or its own rectangle (world
    // space); nodes without a RectTransform pass their parent's frame on, scaled by their own scale.
    static Frame FrameOf(const GameObject& node);
};

} // namespace gm
