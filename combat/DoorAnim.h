#pragma once
// A door that closes behind the player, once: when he has walked through, its leaf turns solid and
// blocks the way back.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {
class Animator;
class Collider;
} // namespace gm

namespace gunman {

class DoorAnim : public gm::Component {
public:
    bool isTrigger = false;
    // The leaf's solid collider, off until the door has shut.
    gm::Ref<gm::Collider> blocker;

    void Start() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Update() override;
    void Describe(gm::Fields& f) override { f.Field("isTrigger", isTrigger).Field("blocker", blocker); }

    // How far past the leaf's plane (on the side away from where he came in) the player must be
    // before it turns solid.
    static constexpr float kClearance = 0.7f;
    // Within this of the leaf's plane at the entry, where he stands does not tell where he came from;
    // slower than kMovingSpeed across the doorway (units per second) is standing, not passing.
    static constexpr float kPlaneBand = 0.3f;
    static constexpr float kMovingSpeed = 0.5f;

private:
    float EntrySide(gm::Collider& other) const;

    gm::Ref<gm::Animator> animator;
    gm::Ref<gm::GameObject> passer;  // the player, until the leaf is solid
    float entrySide = 0;             // the sign of his local z as he came in
};

} // namespace gunman
