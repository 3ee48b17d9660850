#pragma once
// Keys and gamepad sticks play the on-screen joystick as a finger would: a virtual pointer goes down
// at the joystick's rest point, drags in the stick's direction while it is held, and goes back to
// the rest point before it lifts, so letting go never reads as a flick. A flick drags past the dash
// distance and lifts there. Keys play the stick only while it is shown and takes touches at its rest
// point: on an end screen, a panel or anything else over it they do nothing, and never press a button.
#include <optional>

#include "engine/core/MathUtil.h"
#include "engine/ui/PointerEvents.h"

namespace gm {
class EventSystem;
class Scene;
} // namespace gm

namespace gm::render {

class VirtualStick {
public:
    static constexpr int kPointerId = kKeysPointerId;  // clear of the mouse (0) and the fingers

    // The shown stick a finger reaches: where its rest point is, and its own drag distances.
    struct Target {
        Vec2 rest{0};
        float hold = 0;
        float flick = 0;
    };

    // Once a frame before the scene's tick. stick: the held direction, length 0..1 (y up the screen).
    void Update(Scene& scene, EventSystem& events, const Vec2& stick);
    // The next Update makes a flick, in the stick's direction or else the last one held.
    void Flick() { flickPending_ = true; }
    bool down() const { return down_; }

    // The first shown stick (a StickTarget with a rectangle) whose centre a touch reaches, with that
    // centre as its rest point; else none.
    static std::optional<Target> Find(Scene& scene, const EventSystem& events);

private:
    void Press(EventSystem& events, const Target& target);

    bool down_ = false;
    bool flickPending_ = false;
    bool skipPress_ = false;  // the frame after a flick, so the flick's lift is seen before a new press
    Vec2 rest_{0};
    float hold_ = 0, flick_ = 0;
    Vec2 lastDirection_{0, 1};
};

} // namespace gm::render
