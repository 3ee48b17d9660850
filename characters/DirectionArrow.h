#pragma once
// An arrow on the stick that shows which way it is pushed; hidden while the stick is released.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gunman {

class Joystick;

class DirectionArrow : public gm::Component {
public:
    void Start() override;
    void OnDestroy() override;

    void UpdateArrow(const gm::Vec2& value);
    void Hide();

private:
    gm::Ref<Joystick> joystick;
};

} // namespace gunman
