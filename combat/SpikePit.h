#pragma once
// A spike block that slides back and forth along world x, pausing before every slide.
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gunman {

class SpikePit : public gm::Component {
public:
    gm::Ref<gm::GameObject> objMovement;
    float movingTime = 1;
    float movementRange = 0;
    float timeDelayChange = 0;

    void Start() override { SlideLeft(); }
    void Describe(gm::Fields& f) override;

private:
    void SlideLeft();
    void SlideRight();
    void Slide(float offset, void (SpikePit::*next)());
};

} // namespace gunman
