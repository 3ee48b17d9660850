/*
 * Runs a boss that waits for the player, chases him and throws bombs from a looping attack clip.
 * AttackBehavior stays off until WakeUp sets canAttack; after that ChaseToStrike moves the state
 * between running and attacking. The bombs come from the clip's CreateBomb event and not from the
 * frame update, with attackTime carrying the count of single throws between events.
 */
#include "bosses/BossBomber.h"

#include "combat/BulletBomb.h"
#include "combat/CombatUtil.h"
#include "bosses/BossAim.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossBomber)
GM_ANIMATION_EVENT(BossBomber, CreateBomb)

void BossBomber::Describe(gm::Fields& f) {
    EnemyController::Describe(f);
    f.Field("isMovement", isMovement).Field("bombObj", bombObj).Field("attackPosition", attackPosition);
    f.Field("attackTime", attackTime);
}

void BossBomber::Start() {
    StartWaiting();
}

void BossBomber::WakeUp() {
    canAttack = true;
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Run", 0.1f);
}

void BossBomber::UpdateCharacter() {
    if (canAttack) AttackBehavior();
}

void BossBomber::AttackBehavior() {
    if (!ChaseToStrike(kAttackRangeSquared, "Run")) {
        // ChaseToStrike also returns false while an attack is already going on, so the state is
        // checked before the glow is cut.
        if (state != State::Attack && Glowing()) EndGlow();
        return;
    }
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Attack", 0.1f);
    GlowUntil("Attack", "CreateBomb");
}

void BossBomber::CreateBomb() {
    // The attack state's events still run while it fades out after the death.
    if (isDead || state == State::Die) return;
    // The attack loops: the next bomb is a pass away.
    Glow(LengthOf("Attack"));
    // The limit is drawn again at every release: after three singles a draw of 3 gives the fan and
    // a draw of 4 one more single. After four the fan is certain.
    const int t = gm::Random::Range(kSinglesMin, kSinglesMax);
    if (attackTime < t) {
        ++attackTime;
        _CreateBomb(0);
        return;
    }
    attackTime = 0;
    for (float offset : {0.0f, -kFanAngle, kFanAngle}) _CreateBomb(offset);
}

void BossBomber::_CreateBomb(float offset) { BossAim::Launch<BulletBomb>(bombObj, attackPosition.Get(), PlayerPosition(), offset, damage, *gameObject()); }

void BossBomber::OnTargetDeath() {
    EnemyController::OnTargetDeath();
    state = State::Win;
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Idle", 0.1f);
}

} // namespace gunman
