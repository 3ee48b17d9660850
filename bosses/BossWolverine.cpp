/*
 * Drives a boss that closes on the player, claws when near, throws bombs and hurts on touch. While
 * canAttack holds, an update either carries on the chase or starts a claw clip and its warning
 * glow. The CreateBomb animation event launches the bomb, so the throw follows the clip's timing
 * and not the update's. Contact damage runs apart from both, through the trigger callback.
 */
#include "bosses/BossWolverine.h"

#include <string>

#include "base/IDamageable.h"
#include "combat/BulletBomb.h"
#include "combat/CombatUtil.h"
#include "bosses/BossAim.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossWolverine)
GM_ANIMATION_EVENT(BossWolverine, CreateBomb)

void BossWolverine::Describe(gm::Fields& f) {
    EnemyController::Describe(f);
    f.Field("bombObj", bombObj).Field("attackPosition", attackPosition);
}

void BossWolverine::Start() {
    StartWaiting();
}

void BossWolverine::WakeUp() {
    canAttack = true;
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Run", 0.1f);
}

void BossWolverine::UpdateCharacter() {
    if (canAttack) AttackBehavior();
}

void BossWolverine::AttackBehavior() {
    if (!ChaseToStrike(kClawRangeSquared, "RunAttack")) {
        // Outside an attack a glow left over from a strike is put out; during one it stays lit.
        if (state != State::Attack && Glowing()) EndGlow();
        return;
    }
    // The name is kept because CreateBomb measures this same clip later, when its event comes.
    clip_ = "Attack" + std::to_string(gm::Random::Range(1, 3));
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime(clip_, 0.1f);
    GlowUntil(clip_.c_str(), "CreateBomb");
}

void BossWolverine::CreateBomb() {
    if (isDead || state == State::Die) return;
    // Only a claw starts this second glow; a bomb released while running is launched without it.
    if (state == State::Attack && !clip_.empty()) Glow(LengthOf(clip_.c_str()));
    BossAim::Launch<BulletBomb>(bombObj, attackPosition.Get(), PlayerPosition(), 0, damage, *gameObject());
}

// Its own contact rule replaces the enemies' trap death.
void BossWolverine::OnTriggerEnter(gm::Collider& other) {
    if (isDead || !other.CompareTag("Player")) return;
    // The player's mover and body are two colliders: one touch is one hit.
    const gm::ObjectId touched = other.gameObject()->Handle();
    // Object and frame must both match, so a touch in a later frame hurts again.
    if (touched == lastTouched_ && gm::Time::frameCount() == lastTouchFrame_) return;
    lastTouched_ = touched;
    lastTouchFrame_ = gm::Time::frameCount();
    if (auto* target = other.GetComponent<IDamageable>()) target->TakeHit(damage, &other, transform().position());
}

void BossWolverine::OnTargetDeath() {
    EnemyController::OnTargetDeath();
    state = State::Win;
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Idle", 0.1f);
}

} // namespace gunman
