/*
 * Drives an enemy that roams by coroutine instead of chasing. Start binds to the player through
 * Init and launches MoveRandom, which keeps picking destinations until the enemy dies, the game
 * ends or the target is lost. CharacterDestroy replaces the base's death sequence and starts the
 * delayed money drop.
 */
#include "characters/EnemyBonusController.h"

#include "combat/CombatUtil.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/CreateController.h"
#include "base/SoundIndex.h"
#include "base/Utils.h"

namespace gunman {

GM_REGISTER_COMPONENT(EnemyBonusController)

void EnemyBonusController::Awake() {
    EnemyController::Awake();
    // The bonus is drawn once per enemy and added to the scaled speed, so the base Awake has to
    // run first.
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->speed = speedMovement + gm::Random::Range(0.0f, kSpeedBonusMax);
}

void EnemyBonusController::Start() {
    Init();
    state = State::Idle;
    StartCoroutine(MoveRandom());
}

gm::Routine EnemyBonusController::MoveRandom() {
    while (hasTarget) {
        // The countdown loses one frame's time per refresh, so a new point comes every ~21 refreshes.
        timeLeft -= gm::Time::deltaTime();
        gm::NavMeshAgent* agent = pathfinder.Get();
        // timeLeft starts at zero, so the first pass picks a point at once instead of waiting out
        // a countdown.
        if (timeLeft <= 0) {
            if (state == State::Die) {
                if (agent) agent->speed = 0;
                co_return;
            }
            const gm::Vec3 self = transform().position();
            const float x = self.x + gm::Random::Range(-kWanderRange, kWanderRange);
            const float z = self.z + gm::Random::Range(-kWanderRange, kWanderRange);
            movement = gm::Vec3(x, 0, z);
            if (gm::Animator* anim = animator.Get()) anim->Play("Run");
            if (agent) agent->SetDestination(movement);
            timeLeft = kWanderPause;
        } else if (state == State::Die || CombatUtil::Stage() == GameStage::GameOver) {
            if (agent) agent->speed = 0;
            co_return;
        }
        gm::WaitForSeconds wait{kWanderRefresh};
        co_await wait;
    }
}

void EnemyBonusController::CharacterDestroy() {
    // Without this guard a second call would count the kill again and start another money drop.
    if (isDead) return;
    Die(SoundIndex::EnemyDeath);
    state = State::Die;
    isDead = true;
    // kMoneyDelay (2 s) must stay below kDestroyDelay (3 s), because the coroutine reads this
    // object's position after its wait.
    StartCoroutine(DelaySpawnVali());
    Utils::SetCountEnemyDead(Utils::GetTotalEnemyDead() + 1);
    CombatUtil::ShakeCamera(0.1f, 0.2f, 10, 90, false);
    scene().Destroy(gameObject(), kDestroyDelay);
}

gm::Routine EnemyBonusController::DelaySpawnVali() {
    gm::WaitForSeconds wait{kMoneyDelay};
    co_await wait;
    if (CreateController* factory = CreateController::Instance()) factory->CreateMoney(transform().position());
}

} // namespace gunman
