#pragma once
// Pops its node in whenever it is shown: from nothing to its own size with a springy overshoot (the
// stars of the win screen, popups).
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/tween/Tween.h"

namespace gunman {

class PopIn : public gm::Component {
public:
    float duration = 0.45f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(gm::Fields& f) override;

private:
    gm::Tween pop_;
    gm::Vec3 restScale_{1};
};

} // namespace gunman
