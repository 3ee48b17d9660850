/*
 * Keeps one block moving by chaining tweens: each finished slide starts the opposite one,
 * beginning with the left slide from Start.
 */
#include "combat/Obstacle13_SpikePit.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

GM_REGISTER_COMPONENT(Obstacle13_SpikePit)

void Obstacle13_SpikePit::Describe(gm::Fields& f) {
    f.Field("objMovement", objMovement).Field("movingTime", movingTime).Field("movementRange", movementRange);
    f.Field("timeDelayChange", timeDelayChange);
}

void Obstacle13_SpikePit::SlideLeft() { Slide(-movementRange, &Obstacle13_SpikePit::SlideRight); }
void Obstacle13_SpikePit::SlideRight() { Slide(movementRange, &Obstacle13_SpikePit::SlideLeft); }

void Obstacle13_SpikePit::Slide(float offset, void (Obstacle13_SpikePit::*next)()) {
    gm::GameObject* block = objMovement.Get();
    // With no block set, no tween is made, so the chain ends here.
    if (!block) return;
    // The target is relative to where the block stands now: from x = 5 with a range of 3 it goes
    // to 2, then back to 5.
    gm::Tweens::DOMoveX(block->transform(), block->transform().position().x + offset, movingTime)
        .SetEase(gm::Ease::InOutSine)
        .SetDelay(timeDelayChange)
        .OnComplete([this, next] { (this->*next)(); })
        .SetLink(*this);
}
