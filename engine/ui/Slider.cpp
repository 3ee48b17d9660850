/*
 * Clamps a value to a range and mirrors it into the anchors of the fill and the handle. Pointer
 * input and code both end in Set, which stores the value, moves the visuals and then notifies. The
 * range fields are public and can change without a call, so value() clamps again on each read.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace gm {

GM_REGISTER_COMPONENT(Slider)

float Slider::Clamp(float v) const {
    // Bounds may be given in either order: 10 and 0 span the same values as 0 and 10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clamp(value_); }

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed bounds work too, as the signs cancel: from 10 to 0, a value of 2.5 gives 0.75.
    return math::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * math::Clamp01(t)); }

void Slider::Set(float v, bool notify) {
    // Compared as read, not as stored: if 8 is stored and maxValue has dropped to 5, setting 5
    // raises no event.
    const float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(const Vec2& screenPoint) {
    if (!interactable) return;
    // The fill's parent is the area the value spans; without a fill, the slider's own rectangle.
    const GameObject* area = gameObject();
    if (RectTransform* fill = fillRect.Get())
        if (Transform* p = fill->transform().parent()) area = &p->gameObject();
    const Rect r = RectTransform::FrameOf(*area).Surface();
    if (r.width <= 0) return;
    // On an area starting at pixel 100 and 200 wide, a press at 150 gives 0.25; a drag past either
    // end stays at that end.
    SetNormalizedValue((screenPoint.x - r.xMin()) / r.width);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = Vec2(0, 0);
        fill->anchorMax = Vec2(t, 1);
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = Vec2(t, 0);
        handle->anchorMax = Vec2(t, 1);
    }
}

void Slider::Describe(Fields& f) {
    f.Field("minValue", minValue)
        .Field("maxValue", maxValue)
        .Field("wholeNumbers", wholeNumbers)
        .Field("interactable", interactable)
        .Field("fillRect", fillRect)
        .Field("handleRect", handleRect)
        .Field("value", value_);
    // Clamped only once all fields are read, when both bounds and wholeNumbers are known.
    if (f.mode() == Fields::Mode::Read) value_ = Clamp(value_);
}

} // namespace gm
