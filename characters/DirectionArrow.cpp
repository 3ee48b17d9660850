/*
 * Turns an arrow to the joystick's push direction through two event subscriptions, made in Start
 * and dropped in OnDestroy. A nonzero value shows and turns the arrow, and a pointer release hides
 * it.
 */
#include "characters/DirectionArrow.h"

#include <algorithm>
#include <cmath>

#include "characters/Joystick.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace gunman {

GM_REGISTER_COMPONENT(DirectionArrow)

void DirectionArrow::Start() {
    Joystick* stick = GetComponentInParent<Joystick>();
    if (!stick) {
        gm::Log::Error(
            "The directional arrow is an optional part of the joystick and it relies on the instance of the joystick!");
        return;
    }
    joystick = stick;
    stick->OnPointerUpEvent.Add(this, [this](gm::Vec2) { Hide(); });
    stick->OnValueChanged.Add(this, [this](gm::Vec2 v) { UpdateArrow(v); });
    Hide();
}

void DirectionArrow::OnDestroy() {
    if (Joystick* stick = joystick.Get()) {
        stick->OnPointerUpEvent.RemoveOwner(this);
        stick->OnValueChanged.RemoveOwner(this);
    }
}

void DirectionArrow::UpdateArrow(const gm::Vec2& value) {
    const float length = glm::length(value);
    // The stick also reports zeros while at rest; they must not show the arrow again, nor be
    // divided by.
    if (length == 0) return;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // acos covers only 0 to 180 degrees, so the sign of y picks the half: (0, -1) gives -90. The
    // clamp keeps rounding from producing NaN.
    const float angle = std::acos(std::clamp(value.x / length, -1.0f, 1.0f)) * gm::math::Rad2Deg;
    transform().SetLocalEulerAngles(gm::Vec3(0, 0, value.y > 0 ? angle : -angle));
}

void DirectionArrow::Hide() { gameObject()->SetActive(false); }

} // namespace gunman
