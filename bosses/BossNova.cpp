/*
 * Turns to the player and attacks on each update while he is within fovDistance, until the game is
 * over or the boss dies. CharacterAttack is called every time, so the pace of fire is left to the
 * inherited Attack.
 */
#include "bosses/BossNova.h"

#include "bosses/WindUpMark.h"
#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossNova)

void BossNova::Describe(gm::Fields& f) {
    EnemyController::Describe(f);
    f.Field("aimMark", aimMark);
}

void BossNova::Start() {
    CharacterIdle();
    Init();
}

void BossNova::UpdateCharacter() { CheckDistanceAttack(); }

void BossNova::CheckDistanceAttack() {
    if (CombatUtil::Stage() == GameStage::GameOver) return;
    gm::GameObject* player = playerTarget.Get();
    if (!player || state == State::Die) return;
    const gm::Vec3 target = player->transform().position();
    if (glm::length(target - transform().position()) > fovDistance) return;
    state = State::Attack;
    transform().LookAt(target);
    // Without this test the glow and the line would start afresh on every update between shots.
    if (canAttack) {
        Glow(kShotDelay);
        if (WindUpMark* mark = aimMark.Get()) mark->HoldLine(transform().position(), target, kShotDelay);
    }
    CharacterAttack();
}

} // namespace gunman
