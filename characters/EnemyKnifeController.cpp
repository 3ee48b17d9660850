/*
 * Chases the player and strikes in melee: Start binds the player through Init before CharacterMove
 * starts the path routine, and a ChaseStep that finds the player within fovDistance calls
 * CheckDistanceAttack.
 */
#include "characters/EnemyKnifeController.h"

#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "base/SoundIndex.h"

GM_REGISTER_COMPONENT(EnemyKnifeController)

void EnemyKnifeController::Awake() {
    EnemyController::Awake();
    speed = speedMovement + gm::Random::Range(0.0f, kSpeedBonusMax);
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->speed = speed;
}

void EnemyKnifeController::Start() {
    Init();
    state = State::Idle;
    CharacterMove();
}

gm::Routine EnemyKnifeController::UpdatePathFinder() {
    while (ChaseStep()) {
        gm::WaitForSeconds wait{kRefresh};
        co_await wait;
    }
}

void EnemyKnifeController::CheckDistanceAttack() {
    // The reach is compared squared, so 2 means about 1.41 units; a true result also books the
    // next blow, so it must be followed by one.
    if (!BlowReady(kReachSquared)) return;
    CombatUtil::PlaySound(SoundIndex::MeleeBlow);
    AnimateBlow();
    DealBlow();
}
