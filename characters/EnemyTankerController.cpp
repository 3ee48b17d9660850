/*
 * Chases the player and strikes in melee, refreshing its path about every 0.1 s until ChaseStep
 * returns false; the blow is tried inside the passes that find the player within fovDistance.
 */
#include "characters/EnemyTankerController.h"

#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "base/SoundIndex.h"

GM_REGISTER_COMPONENT(EnemyTankerController)

void EnemyTankerController::Awake() {
    EnemyController::Awake();
    if (gm::NavMeshAgent* agent = pathfinder.Get())
        agent->speed = speedMovement + gm::Random::Range(kSpeedBonusMin, kSpeedBonusMax);
}

void EnemyTankerController::Start() {
    Init();
    state = State::Idle;
    CharacterMove();
}

gm::Routine EnemyTankerController::UpdatePathFinder() {
    while (ChaseStep()) {
        gm::WaitForSeconds wait{kRefresh};
        co_await wait;
    }
}

void EnemyTankerController::CheckDistanceAttack() {
    // A squared reach of 3 is about 1.73 units. While the gate is shut nothing plays, so damage,
    // animation and sound stay together.
    if (!BlowReady(kReachSquared)) return;
    DealBlow();
    AnimateBlow();
    CombatUtil::PlaySound(SoundIndex::MeleeBlow);
}
