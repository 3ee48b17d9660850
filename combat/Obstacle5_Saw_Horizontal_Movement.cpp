/*
 * Spins the blade every frame in Update, while Start may set off a chain of tweens in which each
 * slide starts its opposite on completion.
 */
#include "combat/Obstacle5_Saw_Horizontal_Movement.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

GM_REGISTER_COMPONENT(Obstacle5_Saw_Horizontal_Movement)

void Obstacle5_Saw_Horizontal_Movement::Describe(gm::Fields& f) {
    f.Field("moving", moving).Field("moveFromLeft", moveFromLeft).Field("movementRange", movementRange);
    f.Field("timeMove", timeMove);
}

void Obstacle5_Saw_Horizontal_Movement::Update() {
    // At 0.02 s a frame this is 10 degrees about the blade's own z axis.
    transform().Rotate(gm::Vec3(0, 0, kSpinDegreesPerSecond * gm::Time::deltaTime()), false);
}

void Obstacle5_Saw_Horizontal_Movement::Start() {
    // Update does not look at this flag, so a blade that stays in place still spins.
    if (!moving) return;
    if (moveFromLeft) SlideRight();
    else SlideLeft();
}

void Obstacle5_Saw_Horizontal_Movement::SlideRight() {
    // The starting position is one end of the path, not its middle: from x = 0 with a range of 4
    // the blade runs between 0 and 4.
    gm::Tweens::DOMoveX(transform(), transform().position().x + movementRange, timeMove)
        .SetEase(gm::Ease::InOutQuad)
        .SetDelay(kRestBeforeSlide)
        .OnComplete([this] { SlideLeft(); });
}

void Obstacle5_Saw_Horizontal_Movement::SlideLeft() {
    gm::Tweens::DOMoveX(transform(), transform().position().x - movementRange, timeMove)
        .SetEase(gm::Ease::InOutQuad)
        .SetDelay(kRestBeforeSlide)
        .OnComplete([this] { SlideRight(); });
}
