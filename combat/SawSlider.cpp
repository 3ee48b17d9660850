/*
 * Spins the blade in Update, while Start launches an endless chain of x tweens in which the end of
 * each slide starts the opposite one.
 */
#include "combat/SawSlider.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace gunman {

GM_REGISTER_COMPONENT(SawSlider)

void SawSlider::Describe(gm::Fields& f) {
    f.Field("moving", moving).Field("moveFromLeft", moveFromLeft).Field("movementRange", movementRange);
    f.Field("timeMove", timeMove);
}

void SawSlider::Update() {
    transform().Rotate(gm::Vec3(0, 0, kSpinDegreesPerSecond * gm::Time::deltaTime()), false);
}

void SawSlider::Start() {
    if (!moving) return;
    if (moveFromLeft) SlideRight();
    else SlideLeft();
}

void SawSlider::SlideRight() {
    // The target is measured from where the blade stands at the call: starting at x = 2 with a
    // range of 3, it goes to 5 and back to 2.
    gm::Tweens::DOMoveX(transform(), transform().position().x + movementRange, timeMove)
        .SetEase(gm::Ease::InOutQuad)
        .SetDelay(kRestBeforeSlide)
        .OnComplete([this] { SlideLeft(); });
}

void SawSlider::SlideLeft() {
    gm::Tweens::DOMoveX(transform(), transform().position().x - movementRange, timeMove)
        .SetEase(gm::Ease::InOutQuad)
        .SetDelay(kRestBeforeSlide)
        .OnComplete([this] { SlideRight(); });
}

} // namespace gunman
