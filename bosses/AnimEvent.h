#pragma once
// Animation events of the flame boss's model: the two hand effects and the lobbed shot, answered for
// the flame boss it belongs to (the nearest among its parents).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {
class ParticleSystem;
}

namespace gunman {

class BossFlame;

class AnimEvent : public gm::Component {
public:
    void PlayLeft();
    void PlayRight();
    void Shot();

    void Awake() override;
    void Describe(gm::Fields& f) override;

private:
    gm::Ref<gm::ParticleSystem> left;
    gm::Ref<gm::ParticleSystem> right;
    gm::Ref<BossFlame> bossFlame;
};

} // namespace gunman
