/*
 * Drives a boss that runs at a distant player and, once in range, alternates waiting with one of
 * two ranged attacks. AttackBehavior picks the attack by squared distance, plays its clip and
 * shows the warning for as long as that clip takes to reach its release. The shots themselves
 * leave in ShotNormal and ShotAddForce, called from animation events, so the clips' event names
 * must match those used for the timing.
 */
#include "bosses/BossFlame.h"

#include "combat/SpellBolt.h"
#include "combat/CombatUtil.h"
#include "combat/Gun.h"
#include "bosses/BossAim.h"
#include "bosses/WindUpMark.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossFlame)
GM_ANIMATION_EVENT(BossFlame, ShotNormal)
GM_ANIMATION_EVENT(BossFlame, ShotAddForce)

void BossFlame::Describe(gm::Fields& f) {
    EnemyController::Describe(f);
    f.Field("isMovement", isMovement).Field("flameBullet", flameBullet).Field("attackPosition", attackPosition);
    f.Field("delayTime", delayTime);
    f.Field("boltMark", boltMark).Field("lobMark", lobMark).Field("lobSeconds", lobSeconds);
}

void BossFlame::Start() {
    StartWaiting();
}

void BossFlame::WakeUp() {
    canAttack = true;
    // Starting from the full delay keeps the first attack from firing on the frame the boss wakes.
    delayTime = timeDelayAttack;
}

void BossFlame::UpdateCharacter() {
    if (canAttack) AttackBehavior();
}

void BossFlame::AttackBehavior() {
    if (state == State::Die || state == State::Win || isDead || CombatUtil::Stage() == GameStage::GameOver) return;
    FacePoint(PlayerPosition());
    gm::NavMeshAgent* agent = pathfinder.Get();
    gm::Animator* anim = animator.Get();
    const float s = SqrDistanceToPlayer();
    // The limits are squared: at 24 units (576) it chases, at 22 (484) it stands and lobs, at 20
    // (400) it casts the bolt.
    if (s >= kChaseSquared) {
        if (agent) {
            agent->speed = speedMovement;
            agent->SetDestination(PlayerPosition());
        }
        if (anim) anim->CrossFadeInFixedTime("Run", 0.1f);
        return;
    }
    if (agent) agent->speed = 0;
    // Chasing frames return before this point, so the countdown pauses during a chase and goes on
    // from the time left.
    delayTime -= gm::Time::deltaTime();
    if (delayTime >= 0) return;
    delayTime = timeDelayAttack;
    const bool bolt = s <= kBoltSquared;
    if (anim) anim->CrossFadeInFixedTime(bolt ? "Shot2" : "Skill", 0.1f);
    // The lob's clip raises "Shot", which AnimEvent receives and passes to ShotAddForce; the
    // bolt's clip raises ShotNormal directly.
    const float windUp = bolt ? WindUpOf("Shot2", "ShotNormal") : WindUpOf("Skill", "Shot");
    Glow(windUp);
    if (WindUpMark* mark = (bolt ? boltMark : lobMark).Get()) {
        if (bolt)
            mark->HoldLine(transform().position(), PlayerPosition(), windUp);
        else
            mark->Hold(PlayerPosition(), windUp);
    }
}

void BossFlame::ShotNormal() {
    // An event can still arrive while the clip fades out after the death, and a dead boss must not
    // shoot.
    if (isDead || state == State::Die) return;
    if (WindUpMark* mark = boltMark.Get()) mark->Hide();
    BossAim::Launch<SpellBolt>(flameBullet, attackPosition.Get(), PlayerPosition(), 0, damage, *gameObject());
}

void BossFlame::ShotAddForce() {
    if (isDead || state == State::Die) return;
    Gun* gun = currentGun.Get();
    if (!gun) {
        gm::Log::Warningf("{}: no gun for the lobbed shot", gameObject()->name);
        return;
    }
    // The shell flies at where he stands now: the disc moves there for its flight.
    if (WindUpMark* mark = lobMark.Get()) mark->Hold(PlayerPosition(), lobSeconds);
    gun->ShotAddForce();
}

void BossFlame::OnTargetDeath() {
    EnemyController::OnTargetDeath();
    state = State::Win;
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Idle", 0.1f);
}

} // namespace gunman
