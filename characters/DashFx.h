#pragma once
// The dash trail: a particle effect that rides along with the player and emits by distance only
// while an animation event has switched it on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gm {
class ParticleSystem;
}

namespace gunman {

class DashFx : public gm::Component {
public:
    static constexpr float kTrailRate = 1.4f;

    gm::Ref<gm::GameObject> player;
    gm::Vec3 offset{0};
    gm::Ref<gm::ParticleSystem> fx;

    void Start() override;
    void Update() override;

    void PlayFx() { SetEmitter(kTrailRate); }
    void ResetFx() { SetEmitter(0); }
    void SetEmitter(float num);

    void Describe(gm::Fields& f) override;
};

} // namespace gunman
