#pragma once
// A money drop from the pool: as it becomes active it hides its own stack and collider and lets its
// coins (MoneyDrop on the same object) burst out and fly to the player.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {
class Collider;
class MeshRenderer;
} // namespace gm

namespace gunman {

class MoneyController : public gm::Component {
public:
    gm::Ref<gm::Collider> collider;
    gm::Ref<gm::MeshRenderer> meshRenderer;

    void OnEnable() override;
};

} // namespace gunman
