#pragma once
// A saw blade that always spins and, when moving, slides back and forth along world x, resting a
// moment at each end.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace gunman {

class SawSlider : public gm::Component {
public:
    bool moving = false;
    bool moveFromLeft = false;
    float movementRange = 0;
    float timeMove = 1;

    static constexpr float kSpinDegreesPerSecond = 500;
    static constexpr float kRestBeforeSlide = 0.25f;

    void Start() override;
    void Update() override;
    void Describe(gm::Fields& f) override;

private:
    void SlideRight();
    void SlideLeft();
};

} // namespace gunman
