#pragma once
// An explosive gas prop: a bullet sets it off. The blast only shows and shakes; it hurts nobody.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gm {
class Collider;
class ParticleSystem;
} // namespace gm

namespace gunman {

class GasController : public gm::Component {
public:
    gm::Ref<gm::ParticleSystem> explosion;

    static constexpr float kRemoveDelay = 1;

    void Start() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;

private:
    gm::Ref<gm::Collider> col;
    gm::Vec3 m_Size{0};
};

} // namespace gunman
