/*
 * Slides the block with two tweens that take turns, each calling the other direction when it
 * completes.
 */
#include "combat/SpikePit.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace gunman {

GM_REGISTER_COMPONENT(SpikePit)

void SpikePit::Describe(gm::Fields& f) {
    f.Field("objMovement", objMovement).Field("movingTime", movingTime).Field("movementRange", movementRange);
    f.Field("timeDelayChange", timeDelayChange);
}

void SpikePit::SlideLeft() { Slide(-movementRange, &SpikePit::SlideRight); }
void SpikePit::SlideRight() { Slide(movementRange, &SpikePit::SlideLeft); }

// The offset counts from where the block stands at the call: from x = 4 with a range of 3 it goes
// to 1, then back to 4.
void SpikePit::Slide(float offset, void (SpikePit::*next)()) {
    gm::GameObject* block = objMovement.Get();
    if (!block) return;
    gm::Tweens::DOMoveX(block->transform(), block->transform().position().x + offset, movingTime)
        .SetEase(gm::Ease::InOutSine)
        .SetDelay(timeDelayChange)
        .OnComplete([this, next] { (this->*next)(); })
        .SetLink(*this);
}

} // namespace gunman
