/*
 * Chases the player from a coroutine and strikes in melee. Start calls Init and then
 * CharacterMove, which launches UpdatePathFinder; its ChaseStep calls lead to CheckDistanceAttack
 * while the player is near enough.
 */
#include "characters/EnemyChaserController.h"

#include "combat/CombatUtil.h"
#include "engine/content/Fields.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "base/SoundIndex.h"

namespace gunman {

void EnemyChaserController::Describe(gm::Fields& f) {
    EnemyController::Describe(f);
    f.Field("pathRefresh", pathRefresh).Field("reachSquared", reachSquared);
    f.Field("speedBonusMin", speedBonusMin).Field("speedBonusMax", speedBonusMax).Field("strikeFirst", strikeFirst);
}

void EnemyChaserController::Awake() {
    EnemyController::Awake();
    const float speed = speedMovement + gm::Random::Range(speedBonusMin, speedBonusMax);
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->speed = speed;
}

void EnemyChaserController::Start() {
    Init();
    state = State::Idle;
    CharacterMove();
}

gm::Routine EnemyChaserController::UpdatePathFinder() {
    while (ChaseStep()) {
        gm::WaitForSeconds wait{pathRefresh};
        co_await wait;
    }
}

void EnemyChaserController::CheckDistanceAttack() {
    // A passing BlowReady also starts the cooldown, so ask it once per attempt and only when a
    // blow will follow.
    if (!BlowReady(reachSquared)) return;
    // Damage is applied within the DealBlow call, so with strikeFirst whatever it sets off runs
    // before the swing and sound.
    if (strikeFirst) {
        DealBlow();
        AnimateBlow();
        CombatUtil::PlaySound(SoundIndex::MeleeBlow);
    } else {
        CombatUtil::PlaySound(SoundIndex::MeleeBlow);
        AnimateBlow();
        DealBlow();
    }
}

} // namespace gunman
