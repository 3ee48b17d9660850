#pragma once
// Releases extra knife enemies in timed waves: each tick makes one at every spawn point, and the next
// wave starts once as many spawned enemies have died as the wave counted.
#include <optional>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "characters/Wave.h"

namespace gunman {

class Spawner : public gm::Component {
public:
    gm::PrefabRef enemyKife;
    std::vector<gm::Ref<gm::GameObject>> listPosSpawnEnemy;
    std::vector<Wave> waves;
    std::optional<Wave> currentWave;
    int currentWaveNumber = 0;
    int enemiesRemainingToSpawn = 0;
    int enemiesRemainingAlive = 0;
    float nextSpawnTime = 0;

    void Start() override { NextWave(); }
    void Update() override;
    void OnEnemyDeath();
    void NextWave();
    void Describe(gm::Fields& f) override;
};

} // namespace gunman
