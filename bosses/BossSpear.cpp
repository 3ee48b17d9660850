/*
 * Chases the player over the nav mesh and attacks by sliding a hit box out and back. On each
 * refresh UpdatePathFinder sets a destination just short of him and calls CheckDistanceAttack,
 * which starts a Thrust within reach and otherwise lets MarkReady show the warning. Both draw
 * their line with ThrustLength. Awake stores the box's resting depth in restZ_ before any thrust
 * moves it, and every thrust starts from there.
 */
#include "bosses/BossSpear.h"

#include <cmath>

#include "bosses/WindUpMark.h"
#include "combat/CombatUtil.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossSpear)

void BossSpear::Describe(gm::Fields& f) {
    BossController::Describe(f);
    f.Field("hitBoxAttack", hitBoxAttack).Field("thrustReach", thrustReach).Field("thrustTime", thrustTime);
    f.Field("thrustMark", thrustMark).Field("warnReach", warnReach);
}

void BossSpear::Awake() {
    BossController::Awake();
    speed = speedMovement;
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->speed = speed;
    if (gm::BoxCollider* box = hitBoxAttack.Get()) restZ_ = box->transform().localPosition().z;
}

void BossSpear::Start() {
    Init();
    state = State::Idle;
    CharacterMove();
}

// Stops short of the player on the straight line to him: a targetColRadius of 0.5 and an
// attackDistanceThreshold of 1.5 leave a gap of 1.75.
gm::Vec3 BossSpear::ChaseDestination(const gm::Vec3& player) const {
    const gm::Vec3 u = gm::math::SafeNormalize(player - transform().position());
    return player - u * (2 * targetColRadius + 0.5f * attackDistanceThreshold);
}

gm::Routine BossSpear::UpdatePathFinder() {
    while (hasTarget) {
        bool chase = false;
        if (!ChaserRefresh(true, chase)) co_return;
        if (chase) {
            if (gm::NavMeshAgent* agent = pathfinder.Get())
                agent->SetDestination(ChaseDestination(Target()->transform().position()));
            state = State::Run;
            if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Run", 0.1f);
            CheckDistanceAttack();
        }
        gm::WaitForSeconds wait{kRefresh};
        co_await wait;
    }
}

void BossSpear::CheckDistanceAttack() {
    gm::GameObject* player = Target();
    // Until the wait is over nothing below runs, so the agent keeps the zero speed of the last
    // blow and the boss stands still.
    if (gm::Time::time() <= timeDelayAttack || !player) return;
    gm::NavMeshAgent* agent = pathfinder.Get();
    const gm::Vec3 offset = player->transform().position() - transform().position();
    if (glm::dot(offset, offset) >= kReachSquared) {
        if (agent) agent->speed = speed;
        MarkReady();
        return;
    }
    if (agent) agent->speed = 0;
    FacePoint(player->transform().position());
    // A blow at second 10 with timeBetweenAttacks at 2 rules out the next until after second 12.
    timeDelayAttack = gm::Time::time() + timeBetweenAttacks;
    CombatUtil::PlaySound(SoundIndex::MeleeBlow);
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Attack", 0.25f);
    Thrust();
}

void BossSpear::Thrust() {
    gm::BoxCollider* box = hitBoxAttack.Get();
    // A reach no farther than the resting depth would pull the box backwards, so there is no
    // thrust.
    if (!box || thrustReach <= restZ_) return;
    if (WindUpMark* mark = thrustMark.Get()) mark->HoldLine(transform().position(), transform().position() + transform().forward() * ThrustLength(), thrustTime);
    Glow(thrustTime);
    gm::Transform& t = box->transform();
    // The yoyo returns to the depth it started from. Without ending the old tween and resetting z,
    // a thrust cut short would leave the box resting farther out.
    gm::Tweens::KillTweens(t);
    t.SetLocalPosition(gm::Vec3(t.localPosition().x, t.localPosition().y, restZ_));
    // Two loops of half the time each: a thrustTime of 0.4 is 0.2 seconds out and 0.2 back.
    gm::Tweens::DOLocalMoveZ(t, thrustReach, thrustTime * 0.5f).SetLoops(2, gm::LoopType::Yoyo);
}

float BossSpear::ThrustLength() const {
    const gm::BoxCollider* box = hitBoxAttack.Get();
    // Half the box's depth is added for the part in front of its centre: a reach of 3 and a depth
    // of 1 give 3.5.
    return box ? thrustReach + 0.5f * box->size.z : thrustReach;
}

void BossSpear::MarkReady() {
    WindUpMark* mark = thrustMark.Get();
    if (!mark || isDead) return;
    const float near = ReachProgress(std::sqrt(kReachSquared), warnReach);
    if (near < 0) {
        mark->Hide();
        EndGlow();
        return;
    }
    mark->ShowLine(transform().position(), transform().position() + transform().forward() * ThrustLength(), near);
    // The extra 0.05 seconds bridge the gap to the next refresh, so the glow does not blink.
    Glow(kRefresh + 0.05f);
}

void BossSpear::StopBehaviour() {
    if (gm::BoxCollider* box = hitBoxAttack.Get()) gm::Tweens::KillTweens(box->transform());
}

} // namespace gunman
