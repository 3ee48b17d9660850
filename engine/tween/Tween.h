#pragma once
// The handle game code keeps for a tween. It is a small value: copy it freely and keep it after the
// tween has ended; every call on an ended (or empty) handle does nothing, and IsActive is false.
// The setters return the handle, so settings chain: DOMove(t, p, 1).SetEase(Ease::Linear).SetDelay(2).
#include <cstdint>
#include <functional>

#include "engine/core/ObjectId.h"
#include "engine/tween/Ease.h"

namespace gm {

class Object;
class TweenManager;
struct TweenData;

enum class LoopType : int32_t {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the last one ended
};

enum class RotateMode : int32_t {
    Fast,           // the short way to the end orientation
    FastBeyond360,  // the Euler angles themselves are interpolated, so 0 -> 720 turns twice
};

class Tween {
public:
    Tween() = default;

    Tween SetEase(Ease ease) const;
    // Seconds before the tween starts. Start values are read when it starts, not when it is made.
    Tween SetDelay(float seconds) const;
    // loops = -1 repeats for ever (it then never completes on its own); 0 counts as 1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    // true: runs on unscaled time, so it keeps going while the game time is paused.
    Tween SetUpdate(bool unscaledTime) const;
    // Binds a tween made without a target (a value tween, a delayed call) to an object: it stops
    // with the object, and KillTweens(object) finds it.
    Tween SetTarget(const Object& target) const;
    // The tween also stops, silently, when this object is destroyed.
    Tween SetLink(const Object& link) const;
    // No link: the callbacks outlive the component that gave them (they must not use it).
    Tween Unlinked() const;

    // A callback given while a component's code runs (Component::Running) links the tween to that
    // component unless SetLink or Unlinked came first: its callbacks never run once it is gone.
    Tween OnStart(std::function<void()> fn) const;     // once, when the delay is over
    Tween OnUpdate(std::function<void()> fn) const;    // after every step that moved the value
    Tween OnComplete(std::function<void()> fn) const;  // once, when the last loop ends

    // Stops the tween where it is; with complete, it jumps to its end value and runs OnComplete.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    bool IsActive() const;   // made and not yet ended
    bool IsPlaying() const;  // active and past its delay

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(uint32_t manager, ObjectId id) : manager_(manager), id_(id) {}
    TweenData* Data() const;

    uint32_t manager_ = 0;
    ObjectId id_;
};

} // namespace gm
