/*
 * Runs waves as a loop: NextWave loads the counts, Update spends them in timed ticks, and each
 * spawned enemy's deadEvent calls OnEnemyDeath, which leads back to NextWave.
 */
#include "characters/Spawner.h"

#include "characters/EnemyKnifeController.h"
#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace gunman {

GM_REGISTER_COMPONENT(Spawner)

void Spawner::Describe(gm::Fields& f) {
    f.Field("enemyKife", enemyKife).Field("listPosSpawnEnemy", listPosSpawnEnemy).Field("waves", waves);
}

void Spawner::NextWave() {
    ++currentWaveNumber;
    gm::Log::Info("Wave: " + std::to_string(currentWaveNumber));
    // Wave numbers start at 1, so wave 1 reads waves[0]. Past the last wave nothing is loaded.
    if (currentWaveNumber - 1 < static_cast<int>(waves.size())) {
        currentWave = waves[static_cast<size_t>(currentWaveNumber - 1)];
        enemiesRemainingToSpawn = currentWave->enemyCount;
        enemiesRemainingAlive = currentWave->enemyCount;
    }
}

void Spawner::Update() {
    if (enemiesRemainingToSpawn <= 0) return;
    const GameStage stage = CombatUtil::Stage();
    if (gm::Time::time() <= nextSpawnTime || stage == GameStage::GameCompleted || stage == GameStage::GameOver) return;
    // One enemy at every point, even when fewer are left to spawn.
    for (auto& point : listPosSpawnEnemy) {
        // The count can pass below zero: 3 enemies over 2 points go 3, 1, -1, so 4 are made.
        --enemiesRemainingToSpawn;
        nextSpawnTime = gm::Time::time() + currentWave->timeBetweenSpawns;
        gm::GameObject* at = point.Get();
        if (!at) continue;
        gm::GameObject* made = gm::Instantiate(enemyKife, at->transform().position(), gm::Quat(1, 0, 0, 0));
        if (!made) continue;
        if (auto* enemy = made->GetComponent<EnemyKnifeController>())
            enemy->deadEvent.Add(this, [this] { OnEnemyDeath(); });
    }
}

// Only the step from 1 to 0 starts a wave; deaths that take the count below zero do not.
void Spawner::OnEnemyDeath() {
    const int before = enemiesRemainingAlive--;
    if (before == 1) NextWave();
}

} // namespace gunman
