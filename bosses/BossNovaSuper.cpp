/*
 * Runs rounds of side-step, turn, shot and pause in one coroutine. Start keeps CheckDistance in
 * cor_Movement, and WakeUp puts StartAttack in the same handle. StartAttack moves the boss by
 * tweens but times itself with its own waits, so a tween's length and the matching wait must
 * change together.
 */
#include "bosses/BossNovaSuper.h"

#include <algorithm>

#include "bosses/BossAim.h"
#include "bosses/WindUpMark.h"
#include "combat/CombatUtil.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossNovaSuper)
GM_ANIMATION_EVENT(BossNovaSuper, ResetAttack)

void BossNovaSuper::Describe(gm::Fields& f) {
    EnemyController::Describe(f);
    f.Field("randomDistance", randomDistance).Field("stepMark", stepMark).Field("aimMark", aimMark);
}

void BossNovaSuper::Start() {
    CharacterIdle();
    Init();
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->speed = speedMovement;
    cor_Movement = StartCoroutine(CheckDistance());
}

void BossNovaSuper::WakeUp() { cor_Movement = StartCoroutine(StartAttack()); }

// From x = 4 an offset of -10 gives -6, which the limit turns into -9, so a step from the right
// half ends at -9 or beyond. From x = -5 an offset of 7 lands at 2, and 16 is cut from 11 to 9. An
// x of 0 counts as the left half.
gm::Vec3 BossNovaSuper::Destination(const gm::Vec3& from, float offset, float wander) {
    const float limit = from.x > 0 ? kLeftLimit : kRightLimit;
    return gm::Vec3(std::min(from.x + offset, limit), from.y, std::clamp(from.z + wander, kMinZ, kMaxZ));
}

// StartAttack divides by this, so zero or a negative speed must not get through. The flag keeps
// the warning from repeating on every side-step.
float BossNovaSuper::Pace() {
    if (speedMovement > 0) return speedMovement;
    if (!slowWarned_) {
        slowWarned_ = true;
        gm::Log::Warningf("{}: speedMovement {} is not positive; side-steps use {}", gameObject()->name, speedMovement,
                          kMinSpeed);
    }
    return kMinSpeed;
}

gm::Routine BossNovaSuper::StartAttack() {
    for (;;) {
        if (CombatUtil::Stage() == GameStage::GameOver && !hasTarget) co_return;
        gm::NextFrame next;
        co_await next;
        if (isDead) co_return;

        state = State::Run;
        canAttack = true;
        const gm::Vec3 from = transform().position();
        randomDistance = from.x > 0 ? gm::Random::Range(-16.0f, -7.0f) : gm::Random::Range(7.0f, 16.0f);
        const gm::Vec3 q = Destination(from, randomDistance, gm::Random::Range(-5.0f, 3.0f));
        gm::Tweens::DOLookAt(transform(), q, 0.3f);
        // A step of 12 units at a pace of 4 takes 3 seconds. The move starts after 0.15 seconds,
        // and the two waits below add up to the same time, so the coroutine goes on as the boss
        // arrives.
        const float t = glm::length(q - from) / Pace();
        gm::Tweens::DOMove(transform(), q, t).SetEase(gm::Ease::Linear).SetDelay(0.15f);
        if (WindUpMark* mark = stepMark.Get()) mark->Hold(q, 0.15f + t);
        gm::WaitForSeconds turn{0.15f};
        co_await turn;

        if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Run", 0.1f);
        gm::WaitForSeconds walk{t};
        co_await walk;

        gm::Tweens::DOLookAt(transform(), BossAim::LessParent(transform(), PlayerPosition()), 0.12f);
        // The same test as in CharacterAttack, so no warning is shown for a shot that will not
        // come.
        if (canAttack) {
            Glow(0.12f + kShotDelay);
            if (WindUpMark* mark = aimMark.Get()) mark->HoldLine(transform().position(), PlayerPosition(), 0.12f + kShotDelay);
        }
        gm::WaitForSeconds aim{0.12f};
        co_await aim;

        CharacterAttack();
        gm::WaitForSeconds pause{1};
        co_await pause;
        if (CombatUtil::Stage() == GameStage::GameOver && !hasTarget) co_return;
    }
}

void BossNovaSuper::CharacterAttack() {
    state = State::Attack;
    if (canAttack) Attack(positionAttack, nullptr);
}

void BossNovaSuper::ResetAttack() {
    state = State::Run;
    canAttack = true;
}

// Only its own moves stop: the traps and the HUD keep theirs.
void BossNovaSuper::StopBehaviour() {
    // Both have to stop: the coroutine alone would start new tweens in its next round, and a tween
    // left running would carry the boss on to its destination.
    StopCoroutine(cor_Movement);
    gm::Tweens::KillTweens(transform());
}

void BossNovaSuper::OnTargetDeath() {
    StopBehaviour();
    EnemyController::OnTargetDeath();
}

} // namespace gunman
