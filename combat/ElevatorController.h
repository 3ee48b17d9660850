#pragma once
// The level exit. The player opens its trigger once the map's enemies are all dead and walks in.
#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "base/Singleton.h"

namespace gm {
class Animator;
class BoxCollider;
} // namespace gm

namespace gunman {

class ElevatorController : public Singleton<ElevatorController> {
public:
    gm::Ref<gm::BoxCollider> box;
    gm::Ref<gm::Animator> animator;

    void Start() override;
    void Describe(gm::Fields& f) override { f.Field("box", box); }
};

} // namespace gunman
