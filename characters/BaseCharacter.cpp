/*
 * Supplies the shared parts of a fighting character: cached components, sight, attack cooldown and
 * death presentation. Awake fills the references that the other methods test before use, and ties
 * the death event to CharacterDestroy, which the derived class supplies. The sight routine
 * rebuilds visibleTargets at an interval, so readers see the result of the latest search.
 */
#include "characters/BaseCharacter.h"

#include "engine/fx/ParticleSystem.h"

#include "combat/CombatUtil.h"
#include "combat/Gun.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "game/CreateController.h"

namespace gunman {

void BaseCharacter::Describe(gm::Fields& f) {
    HealthController::Describe(f);
    f.Field("state", state).Field("currentGun", currentGun).Field("healthImg", healthImg);
    f.Field("positionAttack", positionAttack).Field("speedMovement", speedMovement);
    f.Field("fovDistance", fovDistance).Field("timeDelayAttack", timeDelayAttack);
    f.Field("nameCheckBullet", nameCheckBullet).Field("targetMask", targetMask).Field("obstacleMask", obstacleMask);
    f.Field("fxDie", fxDie);
}

void BaseCharacter::Awake() {
    pathfinder = GetComponent<gm::NavMeshAgent>();
    animator = GetComponentInChildren<gm::Animator>(true);
    colliderObj = GetComponent<gm::Collider>();
    // Clearing first keeps a repeated Awake from adding a second handler. It also drops handlers
    // added earlier, so other listeners must subscribe after this.
    deadEvent.Clear();
    deadEvent.Add(this, [this] { CharacterDestroy(); });
}

gm::Animator* BaseCharacter::GetAnimator() const { return animator.Get(); }
gm::Collider* BaseCharacter::GetCollider() const { return colliderObj.Get(); }

// This only gives the attack back; whoever attacks must clear canAttack and start the routine.
gm::Routine BaseCharacter::DelayTimeAttack() {
    gm::WaitForSeconds wait{timeDelayAttack};
    co_await wait;
    canAttack = true;
}

gm::Routine BaseCharacter::FindTargetsWithDelay(float delay) {
    // The wait comes first, so the list stays empty until one delay has passed.
    for (;;) {
        gm::WaitForSeconds wait{delay};
        co_await wait;
        FindVisibleTargets();
    }
}

void BaseCharacter::FindVisibleTargets() {
    visibleTargets.clear();
    const gm::Vec3 self = transform().position();
    const gm::Vec3 eye = self + gm::Vec3(0, kEyeHeight, 0);
    for (gm::Collider* target : gm::Physics::OverlapSphere(self, fovDistance, targetMask)) {
        gm::GameObject* point = target->gameObject();
        const gm::Vec3 toTarget = point->transform().position() - self;
        const float dist = glm::length(toTarget);
        // The ray starts at eye height but keeps the feet-to-target direction, so it runs 1.5
        // above that line: an obstacle lower than this on level ground does not block sight. A
        // target at no distance gives no direction to divide out and counts as seen.
        if (dist > gm::math::Epsilon && gm::Physics::Raycast(eye, toTarget / dist, dist, obstacleMask)) continue;
        visibleTargets.emplace_back(point);
    }
}

void BaseCharacter::Die(int _indexSound) {
    state = State::Die;
    // The body stops colliding as soon as it dies, while its death clip still plays.
    if (gm::Collider* col = colliderObj.Get()) col->SetEnabled(false);
    CombatUtil::PlaySound(_indexSound);
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Die", 0.1f);
    if (gm::ParticleSystem* fx = fxDie.Get()) fx->Play();
    if (CreateController* factory = CreateController::Instance())
        factory->CreateDecalBlood(transform().position());
}

} // namespace gunman
