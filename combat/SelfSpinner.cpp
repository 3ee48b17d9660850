/*
 * Hands the spin to one endless linear tween on the pivot, so no per-frame work is needed.
 */
#include "combat/SelfSpinner.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace gunman {

GM_REGISTER_COMPONENT(SelfSpinner)

void SelfSpinner::Describe(gm::Fields& f) {
    f.Field("pivotRotate", pivotRotate).Field("isRotate", isRotate).Field("spinningAxis", spinningAxis);
    f.Field("timePerRound", timePerRound).Field("speed", speed).Field("clockwise", clockwise);
}

void SelfSpinner::Start() {
    gm::GameObject* pivot = pivotRotate.Get();
    if (!isRotate || !pivot) return;
    gm::Vec3 axis(0);
    switch (spinningAxis) {
    case SpinAxis::x: axis = {360, 0, 0}; break;
    case SpinAxis::y: axis = {0, 360, 0}; break;
    case SpinAxis::z: axis = {0, 0, 360}; break;
    case SpinAxis::xyz: axis = {360, 360, 360}; break;
    }
    const gm::Vec3 e = pivot->transform().eulerAngles();
    // FastBeyond360 keeps the whole turn, which a shortest-way rotation would reduce to nothing.
    // From y = 30, clockwise runs to 390; Restart then jumps back to 30, the same pose, so no seam
    // shows.
    gm::Tweens::DORotate(pivot->transform(), clockwise ? e + axis : e - axis, timePerRound, gm::RotateMode::FastBeyond360)
        .SetEase(gm::Ease::Linear)
        .SetLoops(-1, gm::LoopType::Restart);
}

} // namespace gunman
