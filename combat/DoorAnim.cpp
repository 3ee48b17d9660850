#include "combat/DoorAnim.h"

#include "combat/CombatUtil.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "base/SoundIndex.h"

GM_REGISTER_COMPONENT(DoorAnim)

void DoorAnim::Start() { animator = GetComponentInChildren<gm::Animator>(true); }

void DoorAnim::OnTriggerEnter(gm::Collider& other) {
    if (!other.CompareTag("Player") || isTrigger) return;
    isTrigger = true;
    CombatUtil::PlaySound(SoundIndex::Door);
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Close", 0.1f);
}
