#pragma once
// A popup that closes on its button, or on the space key; while it is open the space key is its own
// (it does not also make the player dash).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {
class Button;
} // namespace gm

namespace gunman {

class PopupController : public gm::Component {
public:
    gm::Ref<gm::Button> closePopup;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Describe(gm::Fields& f) override;
};

} // namespace gunman
