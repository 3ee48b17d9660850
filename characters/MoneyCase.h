#pragma once
// The money case. A case placed in a map stays closed until the player walks into it; one the
// factory makes (a boss's reward) is made open and pays out by itself. Either way it pays once.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gunman {

class MoneyCase : public gm::Component {
public:
    // The case opens by itself at its first activation; the factory sets it.
    bool openCase = false;
    // Kept for the templates; nothing reads it.
    bool valiRotate = false;
    // Diamonds it pays with its money (a boss's case), banked as it opens.
    int diamonds = 0;

    static constexpr float kLidOpenTime = 0.1f;
    static constexpr float kGrowScale = 1.5f;
    static constexpr float kGrowTime = 0.5f;
    static constexpr float kShrinkTime = 0.25f;
    static constexpr float kShrinkDelay = 0.5f;

    void Start() override;
    void OnTriggerEnter(gm::Collider& other) override;

    bool Opened() const { return opened; }

    void Describe(gm::Fields& f) override;

private:
    void PayOut();

    gm::Ref<gm::GameObject> pivotFadeOn;
    gm::Ref<gm::GameObject> content;
    bool opened = false;
};

} // namespace gunman
