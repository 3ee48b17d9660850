#pragma once
// A pulsing scale for a button that wants attention; on the first level of a stage from stage 2 on
// (within the first 50 levels) it also plays the shop's notification clip on its first child.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/tween/Tween.h"

namespace gunman {

class ScaleObject : public gm::Component {
public:
    static constexpr const char* kNotifyClip = "FXD_ShopNotify_ShowIn";

    void Awake() override;
    void OnEnable() override;
    // Tweens keep running on hidden objects: without this every activation would add one more pulse.
    void OnDisable() override;

private:
    gm::Tween pulse_;
    gm::Vec3 restScale_{1};
};

} // namespace gunman
