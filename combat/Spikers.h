#pragma once
// A spinning spike roller that travels along its own x axis and is put back at its start, in the same
// frame, when it runs into a wall or a character.
#include "combat/SelfSpinner.h"
#include "engine/core/MathUtil.h"

namespace gunman {

class Spikers : public SelfSpinner {
public:
    gm::Vec3 posSpikes{0};
    gm::Ref<gm::GameObject> pivotTransform;
    float bonusRandomSpeed = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;
};

} // namespace gunman
