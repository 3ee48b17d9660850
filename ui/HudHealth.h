#pragma once
// The player's health in the HUD: a row of hearts that follows his health bar, and a red flash at
// the screen's edge each time he loses some, so a hit is seen wherever the eye is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace gm {
class Image;
}

namespace gunman {

class HudHealth : public gm::Component {
public:
    gm::Ref<gm::Image> source;  // the player's own health bar fill (its share of full health)
    std::vector<gm::Ref<gm::Image>> hearts;
    gm::Sprite full;
    gm::Sprite empty;
    gm::Ref<gm::Image> edgeFlash;
    float flashSeconds = 0.45f;
    float flashAlpha = 0.85f;

    void Start() override;
    void Update() override;
    void Describe(gm::Fields& f) override;

private:
    void Show(int count);

    float last_ = -1;
    int shown_ = -1;
    float flash_ = 0;  // seconds of flash left
};

} // namespace gunman
