/*
 * Supplies what the bosses share: player queries, the wind-up glow and its timing, the chase step,
 * the wake-up test and the death sequence. A waiting boss starts in StartWaiting, whose
 * CheckDistance routine calls the boss's WakeUp hook once the player is near. The distance queries
 * go through Target, so a missing player reads as infinitely far. Update watches Engaged and
 * clears the telegraphs when the fight stops, while CharacterDestroy runs the death steps in a
 * fixed order around the derived hooks.
 */
#include "bosses/BossController.h"

#include "bosses/BossReward.h"
#include "bosses/WindUpMark.h"

#include <algorithm>
#include <limits>

#include "characters/MoneyCase.h"
#include "combat/CombatUtil.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/visual/ModelRenderer.h"
#include "game/CreateController.h"
#include "base/SoundIndex.h"
#include "ui/UI.h"
#include "ui/UIController.h"

namespace gunman {

void BossController::Update() {
    EnemyController::Update();
    if (!isDead) FillBossBar();
    // Won, dead or the game over: no wind-up is coming.
    const bool engaged = Engaged();
    // Clears once on the change from engaged to not engaged. cleared_ turns false again while the
    // fight is on, so a later stop is caught too.
    if (!engaged && !cleared_) ClearTelegraphs();
    cleared_ = !engaged;
}

void BossController::FillBossBar() {
    if (UIController* hud = UI::InstanceIfAny())
        hud->ShowBossHealth(true, maxValue > 0 ? currentValue / maxValue : 0);
}

bool BossController::Engaged() const {
    return hasTarget && state != State::Die && !isDead && CombatUtil::Stage() != GameStage::GameOver;
}

gm::GameObject* BossController::Target() {
    gm::GameObject* player = playerTarget.Get();
    if (!player && !warnedNoPlayer_) {
        warnedNoPlayer_ = true;
        gm::Log::Warningf("{}: no player to fight", gameObject()->name);
    }
    return player;
}

float BossController::DistanceToPlayer() {
    gm::GameObject* player = Target();
    if (!player) return std::numeric_limits<float>::infinity();
    gm::Vec3 d = player->transform().position() - transform().position();
    d.y = 0;
    return glm::length(d);
}

float BossController::SqrDistanceToPlayer() {
    gm::GameObject* player = Target();
    // Infinity makes "within range" tests fail when there is no player; a zero would read as a
    // player at point-blank range.
    if (!player) return std::numeric_limits<float>::infinity();
    gm::Vec3 d = player->transform().position() - transform().position();
    d.y = 0;
    return glm::dot(d, d);
}

gm::Vec3 BossController::PlayerPosition() {
    gm::GameObject* player = Target();
    return player ? player->transform().position() : transform().position();
}

void BossController::FacePoint(const gm::Vec3& point) {
    gm::Vec3 d = point - transform().position();
    d.y = 0;
    // A point straight above, below or at the boss leaves no direction on the ground, so the
    // current rotation is kept.
    if (glm::length(d) > gm::math::Epsilon) transform().SetRotation(gm::math::LookRotation(d));
}

void BossController::Glow(float seconds) {
    if (auto* look = GetComponentInChildren<gm::ModelRenderer>()) look->WarnFor(gm::Time::time(), seconds);
}

void BossController::EndGlow() {
    if (auto* look = GetComponentInChildren<gm::ModelRenderer>()) look->StopWarning();
}

bool BossController::Glowing() const {
    auto* look = GetComponentInChildren<gm::ModelRenderer>();
    return look && look->Warning(gm::Time::time());
}

namespace {

// A missing animator, a missing controller and an unknown state name all end as nullptr, which the
// callers turn into 0 seconds.
const gm::AnimatorState* StateOf(const gm::Animator* anim, const char* state) {
    const gm::AnimatorController* controller = anim ? anim->runtimeAnimatorController().get() : nullptr;
    const int index = controller ? controller->FindState(state) : -1;
    return index < 0 ? nullptr : &controller->states[static_cast<size_t>(index)];
}

// Playback speed shortens the time: an event at 0.5 in a state of 3 seconds played at speed 2
// comes after 0.5 * 3 / 2 = 0.75 seconds. A speed of zero or less counts as 1, which also avoids
// dividing by zero.
float SecondsOf(const gm::AnimatorState& s, float normalised) { return normalised * s.duration / (s.speed > 0 ? s.speed : 1); }

} // namespace

float BossController::WindUpOf(const char* state, const char* release) const {
    const gm::AnimatorState* s = StateOf(animator.Get(), state);
    if (!s) return 0;
    for (const gm::AnimatorEvent& e : s->events)
        if (e.function == release) return SecondsOf(*s, e.time);
    return 0;
}

float BossController::LengthOf(const char* state) const {
    const gm::AnimatorState* s = StateOf(animator.Get(), state);
    return s ? SecondsOf(*s, 1) : 0;
}

float BossController::ReachProgress(float reach, float warnReach) {
    // With reach 10 and warnReach 1.5 the warning band is 5 wide: distance 15 gives 0, 12.5 gives
    // 0.5 and 10 gives 1. Closer in, the result rises above 1, as nothing clamps it. The lower
    // bound on the divisor covers a warnReach of 1 or less.
    return 1 - (DistanceToPlayer() - reach) / std::max(reach * (warnReach - 1), 1e-3f);
}

void BossController::ClearTelegraphs() {
    EndGlow();
    std::vector<WindUpMark*> marks;
    gameObject()->GetComponentsInChildren<WindUpMark>(marks, true);
    for (WindUpMark* mark : marks) mark->Hide();
}

bool BossController::ChaserRefresh(bool endAtGameOver, bool& chase) {
    chase = false;
    gm::NavMeshAgent* agent = pathfinder.Get();
    if (state == State::Die) {
        if (agent) agent->speed = 0;
        return false;
    }
    if (CombatUtil::Stage() == GameStage::GameOver) {
        CharacterIdle();
        if (agent) agent->speed = 0;
        return !endAtGameOver;
    }
    // A true chase implies that Target() found a player, which is what lets a caller use the
    // player's transform without a null test of its own.
    chase = Target() && DistanceToPlayer() <= fovDistance;
    return true;
}

void BossController::StartWaiting(bool moveAgent) {
    Init();
    if (gm::NavMeshAgent* agent = pathfinder.Get(); agent && moveAgent) agent->speed = speedMovement;
    state = State::Idle;
    canAttack = false;
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Idle", 0.1f);
    // Started after the resets above, because a WakeUp override may set canAttack and a later
    // reset would undo it.
    StartCoroutine(CheckDistance());
}

bool BossController::ChaseToStrike(float strikeRangeSquared, const char* runClip) {
    gm::NavMeshAgent* agent = pathfinder.Get();
    if (state == State::Die || state == State::Win || isDead || CombatUtil::Stage() == GameStage::GameOver) {
        if (agent) agent->speed = 0;
        return false;
    }
    // The destination follows the player on each chasing frame, but speed and clip are set just on
    // entering Run, so the run clip is not restarted every frame. Without a player the distance is
    // infinite and the destination is the boss's own position.
    if (SqrDistanceToPlayer() > strikeRangeSquared) {
        if (agent) agent->SetDestination(PlayerPosition());
        if (state == State::Run) return false;
        if (agent) agent->speed = speedMovement;
        if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime(runClip, 0.1f);
        state = State::Run;
        return false;
    }
    FacePoint(PlayerPosition());
    // The boss keeps turning to the player during the attack, but the strike is reported once.
    // Leaving the range sets Run, so coming back in reports a new one.
    if (state == State::Attack) return false;
    if (agent) agent->speed = 0;
    state = State::Attack;
    return true;
}

gm::Routine BossController::CheckDistance() {
    for (;;) {
        // One wake-up ends the routine, and so does a fight that is no longer engaged; nothing in
        // the loop starts it again.
        if (DistanceToPlayer() <= fovDistance) {
            WakeUp();
            co_return;
        }
        if (!Engaged()) co_return;
        gm::NextFrame frame;
        co_await frame;
    }
}

void BossController::CharacterDestroy() {
    // A bullet into the corpse, a trap under it or a second blast in one step: a boss dies once.
    if (isDead) return;
    // The boss's own routines stop first, so they cannot start another attack or mark after the
    // telegraphs are cleared. Setting isDead also keeps Update from filling the health bar again
    // once it is hidden below.
    StopBehaviour();
    ClearTelegraphs();
    Die(SoundIndex::EnemyDeath);
    state = State::Die;
    isDead = true;
    DropCase();
    AfterCase();
    if (UIController* hud = UI::InstanceIfAny()) hud->ShowBossHealth(false, 0);
    EnemyController::CharacterDestroy();
}

void BossController::DropCase() {
    CreateController* factory = CreateController::Instance();
    if (!factory) return;
    // The reward component is optional: without it the case is still made, with 0 diamonds.
    const BossReward* reward = GetComponent<BossReward>();
    factory->CreateVali(transform().position(), true, reward ? reward->diamonds : 0);
}

} // namespace gunman
