#pragma once
// A spiked barrier that swings open once, overshoots a little and settles back.
#include "combat/ObstacleTrigger.h"

namespace gunman {

class SpikeBarrier : public ObstacleTrigger {
public:
    bool startRotateCloclwise = false;

    static constexpr float kSwing = 82.5f;
    static constexpr float kSettle = 2.5f;

    void Start() override { ChangeTrapStatus(); }
    void ChangeTrapStatus() override;
    void Describe(gm::Fields& f) override;

private:
    void Swing(float sign);
};

} // namespace gunman
