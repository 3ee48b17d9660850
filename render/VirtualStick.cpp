#include "render/VirtualStick.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace gm::render {

Vec2 VirtualStick::RestPoint(Scene& scene) {
    for (const auto& object : scene.Objects()) {
        if (!object || !object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (ComponentRegistry::NameOf(*c) != "Joystick") continue;
            if (const RectTransform* rt = object->GetComponent<RectTransform>()) return rt->ScreenRect().center();
        }
    }
    return {Screen::width() * 0.5f, Screen::height() * 0.2f};
}

void VirtualStick::Update(Scene& scene, EventSystem& events, const Vec2& stick) {
    // A scene switch drops every pointer; start over with a fresh press.
    if (down_ && !events.IsPointerDown(kPointerId)) down_ = false;
    const float length = glm::length(stick);
    const Vec2 direction = length > 1e-3f ? stick / length : Vec2(0);
    if (length > 1e-3f) lastDirection_ = direction;

    if (flickPending_) {
        flickPending_ = false;
        if (!down_) {
            rest_ = RestPoint(scene);
            events.PointerDown(kPointerId, rest_);
        }
        const Vec2 end = rest_ + lastDirection_ * kFlickDistance;
        events.PointerMove(kPointerId, end);
        events.PointerUp(kPointerId, end);
        // Pressed again next frame if the stick is still held.
        down_ = false;
        skipPress_ = true;
        return;
    }
    if (length > 1e-3f) {
        if (skipPress_) {
            skipPress_ = false;
            return;
        }
        if (!down_) {
            rest_ = RestPoint(scene);
            events.PointerDown(kPointerId, rest_);
            down_ = true;
        }
        events.PointerMove(kPointerId, rest_ + direction * (std::min(length, 1.0f) * kHoldDistance));
    } else if (down_) {
        events.PointerMove(kPointerId, rest_);
        events.PointerUp(kPointerId, rest_);
        down_ = false;
    }
    skipPress_ = false;
}

} // namespace gm::render
