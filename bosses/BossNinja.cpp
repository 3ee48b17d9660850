/*
 * Moves along a path by tweens that call one another. Once the player is within fovDistance,
 * UpdateCharacter makes the first call to MoveToPoint, and isAttack keeps it from making a second.
 * The end of a run calls MoveToPoint again; the end of a dash starts ThrowDart, which triggers the
 * throw, waits and then resumes the moves. The darts themselves come from Attack, an animation
 * event. pointIndex and dashIndex carry the place on the path and the count towards the next dash.
 */
#include "bosses/BossNinja.h"

#include "combat/CombatUtil.h"
#include "combat/Darts.h"
#include "bosses/BossAim.h"
#include "bosses/WindUpMark.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "game/CreateController.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossNinja)
GM_ANIMATION_EVENT(BossNinja, Attack)

void BossNinja::Describe(gm::Fields& f) {
    EnemyController::Describe(f);
    f.Field("dartTemplate", dartTemplate).Field("pathMove", pathMove).Field("isAttack", isAttack);
    f.Field("pointIndex", pointIndex).Field("dashIndex", dashIndex).Field("timeDash", timeDash);
    f.Field("directAngle", directAngle).Field("dashFx", dashFx).Field("dashMark", dashMark);
}

void BossNinja::Awake() {
    EnemyController::Awake();
    animator = GetComponentInChildren<gm::Animator>(true);
    if (!dashFx) dashFx = GetComponentInChildren<gm::ParticleSystem>(true);
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->speed = speedMovement;
}

void BossNinja::Start() {
    Init();
    state = State::Idle;
}

// Checks the path on the first call and remembers the answer, so the warning is logged once and
// later changes to pathMove go unnoticed. One unset point is enough to refuse the whole path.
bool BossNinja::PathUsable() {
    if (pathChecked_) return pathOk_;
    pathChecked_ = true;
    pathOk_ = static_cast<int>(pathMove.size()) > kBackIndex;
    for (const auto& p : pathMove) pathOk_ = pathOk_ && p.Get();
    if (!pathOk_)
        gm::Log::Warningf("{}: its path needs at least {} points, all set; it stays idle", gameObject()->name,
                          kBackIndex + 1);
    return pathOk_;
}

void BossNinja::UpdateCharacter() {
    gm::GameObject* player = playerTarget.Get();
    if (player && glm::length(player->transform().position() - transform().position()) <= fovDistance) {
        if (state == State::Die && CombatUtil::Stage() == GameStage::GameOver) {
            gm::Tweens::KillTweens(transform());
            state = State::Idle;
            return;
        }
        if (!isAttack && PathUsable()) {
            MoveToPoint();
            isAttack = true;
        }
    }
    // ThrowDart holds this state from the dash's end until its pause is over, so the boss keeps
    // turning with the player through the throw.
    if (state == State::Attack && player) transform().LookAt(player->transform().position(), gm::Vec3(0, 10, 0));
}

// On a path of six points a forward step from 5 goes to 0, while a backward step from 0 goes to 4,
// not 5. dashIndex runs 0, 1, 2, 0 and MoveToPoint dashes at 2: starting from 0, the second move
// is a dash, then every third.
int BossNinja::PathIndex() {
    const int last = static_cast<int>(pathMove.size()) - 1;
    if (gm::Random::Range(0, 2) == 0)
        pointIndex = pointIndex >= last ? 0 : pointIndex + 1;
    else
        pointIndex = pointIndex == 0 ? kBackIndex : pointIndex - 1;
    dashIndex = dashIndex < 2 ? dashIndex + 1 : 0;
    return pointIndex;
}

void BossNinja::MoveToPoint() {
    if (isDead) return;
    gm::Animator* anim = animator.Get();
    if (anim) anim->ResetTrigger("dash");
    const int index = PathIndex();
    gm::GameObject* point = index >= 0 && index < static_cast<int>(pathMove.size()) ? pathMove[index].Get() : nullptr;
    // Leaving without a tween ends the chain, since isAttack stays true and UpdateCharacter will
    // not start it again.
    if (!point) return;
    const gm::Vec3 p = point->transform().position();
    gm::Tweens::DOLookAt(transform(), BossAim::LessParent(transform(), p), kTurnTime);
    const bool dash = dashIndex == 2;
    // For a run, speedMovement is the tween's length in seconds: a larger value makes it slower,
    // and a longer leg is covered faster.
    float duration = speedMovement;
    gm::Ease ease = gm::Ease::Linear;
    if (dash) {
        duration = timeDash;
        ease = gm::Ease::InOutQuad;
        if (anim) anim->Play("Dash");
        // The move below waits for the turn, so mark and glow last for both: with timeDash at 0.5
        // that is 0.62 seconds.
        if (WindUpMark* mark = dashMark.Get()) mark->Hold(p, kTurnTime + timeDash);
        Glow(kTurnTime + timeDash);
    } else if (anim) {
        anim->CrossFadeInFixedTime("Run", 0.1f);
    }
    gm::Tweens::DOMove(transform(), p, duration)
        .SetEase(ease)
        .SetDelay(kTurnTime)
        .OnStart([this, dash] {
            // The effect plays here, after the delay, so that it does not start while the boss is
            // still turning.
            if (!dash) return;
            if (gm::ParticleSystem* fx = dashFx.Get()) fx->Play();
        })
        .OnComplete([this, dash] {
            if (WindUpMark* mark = dashMark.Get(); mark && dash) mark->Hide();
            if (dash)
                StartCoroutine(ThrowDart());
            else
                MoveToPoint();
        })
        .SetLink(*this);
}

gm::Routine BossNinja::ThrowDart() {
    if (isDead) co_return;
    state = State::Attack;
    // It turns to the player and throws: the glow runs to the darts' release.
    Glow(kThrowWindUp + WindUpOf("Throw", "Attack"));
    gm::WaitForSeconds windUp{kThrowWindUp};
    co_await windUp;
    // Killed during the wind-up: no throw from the corpse.
    if (isDead) co_return;
    if (gm::Animator* anim = animator.Get()) anim->SetTrigger("atk");
    gm::WaitForSeconds pause{kThrowPause};
    // Attack is fired by the animation during this pause, so the pause must be long enough for the
    // throw to finish before MoveToPoint starts the next run.
    co_await pause;
    if (isDead) co_return;
    state = State::Run;
    MoveToPoint();
}

void BossNinja::Attack() {
    if (isDead || state == State::Die) return;
    CreateController* factory = CreateController::Instance();
    if (!factory) return;
    for (const auto& ref : positionAttack) {
        gm::GameObject* point = ref.Get();
        if (!point) continue;
        Darts* dart = factory->CreateBulletDarts<Darts>(dartTemplate, point->transform(), transform());
        if (!dart) continue;
        // Drawn for each dart, a whole number from 15 to 19, so the darts of one throw can drift
        // apart.
        dart->speed = static_cast<float>(gm::Random::Range(kDartSpeedMin, kDartSpeedMax));
        dart->tagCheck = nameCheckBullet;
        dart->damage = damage;
        // Activation comes last, so the dart has its speed, tag and damage before it is switched
        // on.
        dart->gameObject()->SetActive(true);
    }
}

// Only its own moves stop: the traps and the HUD keep theirs.
void BossNinja::StopBehaviour() { gm::Tweens::KillTweens(transform()); }

} // namespace gunman
