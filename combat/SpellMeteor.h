#pragma once
// A meteor: after a warning on the ground, its model drops from the sky. Touching it hurts for as long
// as it exists; it is gone 5 s after it appeared.
#include <string>

#include "combat/BehaviourController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gunman {

class SpellMeteor : public BehaviourController {
public:
    int damage = 0;
    std::string tagCheck;
    gm::Vec3 dir{0};
    gm::Ref<gm::GameObject> thienThach;
    gm::Ref<gm::GameObject> warningCircle;

    static constexpr float kDropDelay = 2;
    static constexpr float kLifetime = 5;

    void OnEnable() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;
};

} // namespace gunman
