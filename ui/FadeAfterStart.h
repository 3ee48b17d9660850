#pragma once
// Fades its node's pictures and texts out once play has begun: the stage caption a moment after the
// first move, the "drag to move" hint at once. Before the first move (and when shown again) they are
// drawn as authored.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {
class Graphic;
}

namespace gunman {

class FadeAfterStart : public gm::Component {
public:
    float delay = 0;     // seconds of play before the fade begins
    float duration = 0.5f;

    void OnEnable() override;
    void Update() override;
    void Describe(gm::Fields& f) override;

private:
    void SetAlpha(float alpha);

    std::vector<std::pair<gm::Ref<gm::Graphic>, float>> graphics_;  // with the alpha each was authored with
    double playSince_ = -1;
    bool faded_ = false;
};

} // namespace gunman
