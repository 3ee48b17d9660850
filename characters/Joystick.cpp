/*
 * Turns pointer events into a stick value, a handle position and a flick flag. OnPointerDown
 * claims one pointer, OnDrag and OnPointerUp ignore the others, and Release clears the hold for
 * the next press. Offsets are kept in pixels and converted to local units only when written to the
 * UI nodes.
 */
#include "characters/Joystick.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/ui/RectTransform.h"

namespace gunman {

GM_REGISTER_COMPONENT(Joystick)

void Joystick::Describe(gm::Fields& f) {
    f.Field("maxRadius", maxRadius).Field("dynamicJoystick", dynamicJoystick).Field("showOnlyWhileTouched", showOnlyWhileTouched).Field("activatedAxis", activatedAxis);
    f.Field("background", background).Field("handle", handle);
}

void Joystick::Awake() {
    // The rest positions are taken before a press can move the nodes, since Release puts them
    // back.
    if (gm::RectTransform* base = background.Get()) backgroundRest_ = base->anchoredPosition;
    if (gm::RectTransform* knob = handle.Get()) handleRest_ = knob->anchoredPosition;
}

// With a maxRadius of 100, an offset of (50, 0) gives (0.5, 0). A radius of zero or less gives
// zero.
gm::Vec2 Joystick::Value() const { return maxRadius > 0 ? handleOffset_ / maxRadius : gm::Vec2(0); }

bool Joystick::IsShown() const { return !showOnlyWhileTouched || (IsHeld() && pointerId_ < gm::kKeysPointerId); }

void Joystick::Update() {
    if (gm::RectTransform* base = background.Get(); base && base->gameObject()->activeSelf() != IsShown())
        base->gameObject()->SetActive(IsShown());
    OnValueChanged.Invoke(Value());
}

// Drops the hold without raising OnPointerUpEvent, so a disabled stick does not stay claimed by
// its pointer.
void Joystick::OnDisable() { Release(); }

gm::Vec2 Joystick::PixelsPerUnit(const gm::RectTransform& node) {
    gm::Transform* parent = node.transform().parent();
    if (!parent) return gm::Vec2(1);
    gm::Vec2 s = gm::RectTransform::FrameOf(parent->gameObject()).scale;
    // A zero scale becomes 1, because callers divide by the result.
    return gm::Vec2(s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1);
}

void Joystick::OnPointerDown(gm::PointerEventData& eventData) {
    if (eventData.pointerId < -1 || IsHeld()) return;
    pointerId_ = eventData.pointerId;
    pressPosition_ = eventData.position;
    isDash = false;
    if (!dynamicJoystick) return;
    // Brings the base's pivot under the pointer: 60 pixels away at 2 pixels per unit is a shift of
    // 30 units.
    if (gm::RectTransform* base = background.Get())
        base->anchoredPosition += (eventData.position - base->ScreenPivot()) / PixelsPerUnit(*base);
}

void Joystick::OnDrag(gm::PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    direction = eventData.position - pressPosition_;
    const float distance = glm::length(direction);
    dragDistance_ = std::clamp(distance, 0.0f, std::max(maxRadius, 0.0f));
    speed = std::clamp(dragDistance_, 0.0f, 1.0f);
    // Keeps the direction but caps the length: a drag of (200, 0) with a maxRadius of 100 gives
    // (100, 0).
    handleOffset_ = distance > 0 ? direction / distance * dragDistance_ : gm::Vec2(0);
    if (activatedAxis == AxisOptions::Horizontal) handleOffset_.y = 0;
    if (activatedAxis == AxisOptions::Vertical) handleOffset_.x = 0;
    if (gm::RectTransform* knob = handle.Get()) knob->anchoredPosition = handleRest_ + handleOffset_ / PixelsPerUnit(*knob);
}

void Joystick::OnPointerUp(gm::PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    // Must be tested before Release zeroes the distance. The distance is capped at maxRadius, so a
    // flick needs a radius of at least 90.
    if (dragDistance_ >= kDashDistance) isDash = true;
    Release();
    OnPointerUpEvent.Invoke(eventData.position);
}

void Joystick::Release() {
    pointerId_ = kNoPointer;
    dragDistance_ = 0;
    speed = 0;
    direction = gm::Vec2(0);
    handleOffset_ = gm::Vec2(0);
    if (gm::RectTransform* base = background.Get()) base->anchoredPosition = backgroundRest_;
    if (gm::RectTransform* knob = handle.Get()) knob->anchoredPosition = handleRest_;
}

} // namespace gunman
