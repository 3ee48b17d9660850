#pragma once
// An element on screen that plays as a thumb stick: a finger goes down on it and drags. Whoever
// drives it without a finger (keys, a gamepad) asks it how far to drag, since the thresholds are the
// stick's own.
namespace gm {

class StickTarget {
public:
    virtual ~StickTarget() = default;
    // How far (pixels) a drag at full push holds a direction without its release reading as a flick.
    virtual float HoldDistance() const = 0;
    // How far (pixels) a drag goes for its release to read as a flick.
    virtual float FlickDistance() const = 0;
};

} // namespace gm
