#pragma once
// A button that acts on press, not on release: pressing tints its image and calls CallFunc; releasing
// (or the button going away) restores the colour. An advert button pulses for as long as it shows.
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "ui/ButtonType.h"

namespace gm {
class Image;
} // namespace gm

namespace gunman {

class ButtonController : public gm::Component, public gm::IPointerDownHandler, public gm::IPointerUpHandler {
public:
    std::function<void()> CallFunc;
    ButtonType buttonType = ButtonType::Normal;
    gm::Ref<gm::Image> buttonImage;
    gm::Color defaultColor = gm::Color::White();
    gm::Color colorChange{0.8f, 0.8f, 0.8f, 1};

    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseTime = 1.2f;

    void Start() override;
    void OnPointerDown(gm::PointerEventData& eventData) override;
    void OnPointerUp(gm::PointerEventData& eventData) override;
    void OnDisable() override;

    void Describe(gm::Fields& f) override;

private:
    void Restore();
};

} // namespace gunman
