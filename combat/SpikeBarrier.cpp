#include "combat/SpikeBarrier.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace gunman {

GM_REGISTER_COMPONENT(SpikeBarrier)

void SpikeBarrier::Describe(gm::Fields& f) {
    ObstacleTrigger::Describe(f);
    f.Field("startRotateCloclwise", startRotateCloclwise);
}

void SpikeBarrier::ChangeTrapStatus() { Swing(startRotateCloclwise ? -1.0f : 1.0f); }

// sign −1 swings clockwise seen from above, +1 anticlockwise; the settle goes back the other way. The
// arm swings about the post's upright axis, so the spikes sweep at the player's height.
void SpikeBarrier::Swing(float sign) {
    const gm::Vec3 e = transform().eulerAngles();
    gm::Tweens::DORotate(transform(), gm::Vec3(e.x, e.y - sign * kSwing, e.z), timer / 3, gm::RotateMode::FastBeyond360)
        .SetEase(gm::Ease::InSine)
        .SetDelay(timeDelay)
        .OnComplete([this, sign] {
            const gm::Vec3 now = transform().eulerAngles();
            gm::Tweens::DORotate(transform(), gm::Vec3(now.x, now.y + sign * kSettle, now.z), timer / 4.5f,
                                 gm::RotateMode::FastBeyond360)
                .SetEase(gm::Ease::OutCubic);
        });
}

} // namespace gunman
