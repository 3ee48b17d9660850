/*
 * Turns anchors, pivots and scales into rectangles on the canvas surface. The rectangle and pivot
 * queries go through FrameOf, which climbs the parents to a root canvas, or to the screen when
 * there is none, and composes the frames on the way back down. No frame is stored, so a changed
 * anchor or scale shows in the next query, at the price of a new climb each time.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace gm {

GM_REGISTER_COMPONENT(RectTransform)

namespace {

// A canvas hierarchy is a few levels deep; this only stops a runaway loop on a broken tree.
constexpr int kMaxDepth = 64;

Vec2 Scale2(const GameObject& o) {
    Vec3 s = o.transform().localScale();
    return {s.x, s.y};
}

RectTransform::Frame ScreenFrame() {
    RectTransform::Frame f;
    f.local = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return f;
}

RectTransform::Frame FrameAt(const GameObject& node, int depth) {
    const Canvas* canvas = node.GetComponent<Canvas>();
    const RectTransform* rt = node.GetComponent<RectTransform>();
    const Transform* parent = node.transform().parent();
    // A root canvas ends the climb, so its parents and its own anchors play no part; any other
    // canvas is laid out like a plain node.
    if (canvas && canvas->isRootCanvas()) {
        RectTransform::Frame f;
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
            // Centred on the screen, as wide as the screen in canvas units.
            const float s = canvas->scaleFactor();
            // A 540 x 960 screen at a scale factor of 2 is 270 x 480 units with its centre at
            // pixel (270, 480).
            const Vec2 size(Screen::width() / s, Screen::height() / s);
            f.origin = Vec2(Screen::width(), Screen::height()) * 0.5f;
            f.scale = Vec2(s);
            f.local = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
        } else {
            // Origin 0 and scale 1 are kept here, so surface numbers equal the canvas's own units.
            const Vec2 size = rt ? rt->sizeDelta : Vec2(0);
            const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
            f.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
        }
        return f;
    }
    RectTransform::Frame up = (parent && depth < kMaxDepth) ? FrameAt(parent->gameObject(), depth + 1) : ScreenFrame();
    if (!rt) {
        // Origin and rectangle pass through unchanged: children anchor to the nearest rectangle
        // above.
        up.scale *= Scale2(node);
        return up;
    }
    const Rect& p = up.local;
    // With a parent spanning -100 to 100, anchors 0 and 1, pivot 0.5 and a sizeDelta of -20, the
    // width is 180 and the pivot lands at 0.
    const Vec2 size = (rt->anchorMax - rt->anchorMin) * p.size() + rt->sizeDelta;
    const Vec2 anchorRef = p.min() + (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot) * p.size();
    const Vec2 pivotInParent = anchorRef + rt->anchoredPosition;
    RectTransform::Frame f;
    // The pivot is placed with the parent's scale alone; the node's own scale enters only below,
    // so scaling a node never moves its pivot.
    f.origin = up.origin + up.scale * pivotInParent;
    f.scale = up.scale * Scale2(node);
    f.local = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    return f;
}

} // namespace

Rect RectTransform::Frame::Surface() const {
    Vec2 a = origin + scale * local.min();
    Vec2 b = origin + scale * local.max();
    // A negative scale mirrors the node; its rectangle is still the same area.
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

RectTransform::Frame RectTransform::FrameOf(const GameObject& node) { return FrameAt(node, 0); }

Rect RectTransform::rect() const { return FrameOf(*gameObject()).local; }

Rect RectTransform::ScreenRect() const { return FrameOf(*gameObject()).Surface(); }

Vec2 RectTransform::ScreenPivot() const { return FrameOf(*gameObject()).origin; }

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

// The pivot can stay as it is, since with both offsets at zero the rectangle covers the parent for
// whatever pivot.
void RectTransform::Stretch() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    anchoredPosition = Vec2(0);
    sizeDelta = Vec2(0);
}

void RectTransform::Describe(Fields& f) {
    f.Field("anchorMin", anchorMin)
        .Field("anchorMax", anchorMax)
        .Field("pivot", pivot)
        .Field("anchoredPosition", anchoredPosition)
        .Field("sizeDelta", sizeDelta);
}

} // namespace gm
