/*
 * Tests stage, range and sight on each update, then turns to the player and attacks. The base's
 * Attack paces the shots by refusing calls while canAttack is false.
 */
#include "characters/EnemyShooterController.h"

#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(EnemyShooterController)

void EnemyShooterController::Start() {
    CharacterIdle();
    Init();
}

void EnemyShooterController::CheckDistanceAttack() {
    if (state == State::Die || CombatUtil::Stage() == GameStage::GameOver) return;
    gm::GameObject* player = playerTarget.Get();
    if (!player) return;
    const gm::Vec3 target = player->transform().position();
    if (glm::length(target - transform().position()) > fovDistance || visibleTargets.empty()) return;
    // Attack refuses to fire in another state, so this must come before CharacterAttack.
    state = State::Attack;
    transform().LookAt(target);
    CharacterAttack();
}

} // namespace gunman
