#include "combat/DoorAnim.h"

#include "combat/CombatUtil.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "base/SoundIndex.h"

GM_REGISTER_COMPONENT(DoorAnim)

void DoorAnim::Start() {
    animator = GetComponentInChildren<gm::Animator>(true);
    if (gm::Collider* leaf = blocker.Get()) leaf->SetEnabled(false);
}

void DoorAnim::OnTriggerEnter(gm::Collider& other) {
    if (!other.CompareTag("Player") || isTrigger) return;
    isTrigger = true;
    passer = other.gameObject();
    entrySide = transform().InverseTransformPoint(passer.Get()->transform().position()).z < 0 ? -1.0f : 1.0f;
    CombatUtil::PlaySound(SoundIndex::Door);
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Close", 0.1f);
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
