#include "render/VirtualStick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/StickTarget.h"

namespace gm::render {

std::optional<VirtualStick::Target> VirtualStick::Find(Scene& scene, const EventSystem& events) {
    for (const auto& object : scene.Objects()) {
        if (!object || !object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            const auto* target = dynamic_cast<const StickTarget*>(c.get());
            if (!target || !c->isActiveAndEnabled()) continue;
            const RectTransform* rt = object->GetComponent<RectTransform>();
            if (!rt) continue;
            const Vec2 rest = rt->ScreenRect().center();
            // What a finger there would touch: the stick or one of its parts, not a panel over it.
            const GameObject* hit = events.Raycast(rest);
            for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
                if (&t->gameObject() == object.get()) return Target{rest, target->HoldDistance(), target->FlickDistance()};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void VirtualStick::Press(EventSystem& events, const Target& target) {
    rest_ = target.rest;
    hold_ = target.hold;
    flick_ = target.flick;
    events.PointerDown(kPointerId, rest_);
}

void VirtualStick::Update(Scene& scene, EventSystem& events, const Vec2& stick) {
    // A scene switch drops every pointer; start over with a fresh press.
    if (down_ && !events.IsPointerDown(kPointerId)) down_ = false;
    const float length = glm::length(stick);
    const Vec2 direction = length > 1e-3f ? stick / length : Vec2(0);
    if (length > 1e-3f) lastDirection_ = direction;

    // Without a stick to play (it is hidden or covered) a held finger lets go where it is, and the
    // keys do nothing else; a flick asked for then is dropped.
    const std::optional<Target> found = down_ ? std::optional(Target{rest_, hold_, flick_}) : Find(scene, events);
    if (!found) {
        flickPending_ = false;
        skipPress_ = false;
        return;
    }
    if (flickPending_) {
        flickPending_ = false;
        if (!down_) Press(events, *found);
        const Vec2 end = rest_ + lastDirection_ * flick_;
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
            Press(events, *found);
            down_ = true;
        }
        events.PointerMove(kPointerId, rest_ + direction * (std::min(length, 1.0f) * hold_));
    } else if (down_) {
        events.PointerMove(kPointerId, rest_);
        events.PointerUp(kPointerId, rest_);
        down_ = false;
    }
    skipPress_ = false;
}

} // namespace gm::render
