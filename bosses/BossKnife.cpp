/*
 * Chases the player over the nav mesh and strikes when he is near. Start launches the
 * UpdatePathFinder coroutine, which on each refresh asks ChaserRefresh whether to chase, sets the
 * agent's destination and calls CheckDistanceAttack. That either strikes or leaves the warning to
 * MarkReady. The agent's speed switches between the two: a strike sets it to zero, and it comes
 * back once timeDelayAttack has passed.
 */
#include "bosses/BossKnife.h"

#include <cmath>

#include "bosses/WindUpMark.h"
#include "combat/CombatUtil.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossKnife)

void BossKnife::Describe(gm::Fields& f) {
    BossController::Describe(f);
    f.Field("reachMark", reachMark).Field("warnReach", warnReach);
}

void BossKnife::Awake() {
    BossController::Awake();
    // Drawn once and kept here, because a strike zeroes the agent's own speed. A speedMovement of
    // 3 gives between 10.5 and 13.
    speed = speedMovement + gm::Random::Range(kSpeedBonusMin, kSpeedBonusMax);
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->speed = speed;
}

void BossKnife::Start() {
    Init();
    state = State::Idle;
    CharacterMove();
}

// At the game's end it idles and keeps refreshing until the player-death step clears hasTarget.
gm::Routine BossKnife::UpdatePathFinder() {
    while (hasTarget) {
        bool chase = false;
        if (!ChaserRefresh(false, chase)) co_return;
        if (chase) {
            state = State::Run;
            if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->SetDestination(Target()->transform().position());
            if (gm::Animator* anim = animator.Get()) anim->Play("Run");
            CheckDistanceAttack();
        }
        gm::WaitForSeconds wait{kRefresh};
        co_await wait;
    }
}

void BossKnife::CheckDistanceAttack() {
    gm::NavMeshAgent* agent = pathfinder.Get();
    if (!BlowReady(kReachSquared)) {
        // Out of reach (or between two strikes): back to the chase.
        if (gm::Time::time() > timeDelayAttack && agent) agent->speed = speed;
        MarkReady();
        return;
    }
    ClearTelegraphs();
    if (agent) agent->speed = 0;
    state = State::Attack;
    CombatUtil::PlaySound(SoundIndex::MeleeBlow);
    DealBlow();
    AnimateBlow();
}

void BossKnife::MarkReady() {
    WindUpMark* mark = reachMark.Get();
    // The root of 25 is a reach of 5, so a warnReach of 1.6 starts the warning 8 units away. A
    // negative result means he is farther off.
    const float near = ReachProgress(std::sqrt(kReachSquared), warnReach);
    if (isDead || gm::Time::time() <= timeDelayAttack || near < 0) {
        if (mark) mark->Hide();
        EndGlow();
        return;
    }
    // The glow lasts until the next look.
    if (mark) mark->Show(transform().position(), near);
    Glow(kRefresh + 0.05f);
}

} // namespace gunman
