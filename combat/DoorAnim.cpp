#include "combat/DoorAnim.h"

#include "combat/CombatUtil.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

#include <cmath>
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(DoorAnim)

void DoorAnim::Start() {
    animator = GetComponentInChildren<gm::Animator>(true);
    if (gm::Collider* leaf = blocker.Get()) leaf->SetEnabled(false);
}

void DoorAnim::OnTriggerEnter(gm::Collider& other) {
    if (!other.CompareTag("Player") || isTrigger) return;
    isTrigger = true;
    passer = other.gameObject();
    entrySide = EntrySide(other);
    CombatUtil::PlaySound(SoundIndex::Door);
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Close", 0.1f);
}

// The side he came in from. Walking in, his centre is still well on that side when the entry is
// raised; at a dash it can already be at or past the leaf's plane, and then the way he is going
// tells it.
float DoorAnim::EntrySide(gm::Collider& other) const {
    const float z = transform().InverseTransformPoint(other.transform().position()).z;
    if (std::abs(z) < kPlaneBand)
        if (auto* mover = other.GetComponent<gm::CharacterController>()) {
            const float along = transform().InverseTransformDirection(mover->velocity()).z;
            if (std::abs(along) > kMovingSpeed) return along > 0 ? -1.0f : 1.0f;
        }
    return z < 0 ? -1.0f : 1.0f;
}

// Solid only once he is through and clear of the doorway, so the leaf never shuts on him or in
// front of him.
void DoorAnim::Update() {
    gm::GameObject* player = passer.Get();
    gm::Collider* leaf = blocker.Get();
    if (!player || !leaf) return;
    if (transform().InverseTransformPoint(player->transform().position()).z * entrySide > -kClearance) return;
    leaf->SetEnabled(true);
    passer = nullptr;
}

} // namespace gunman
