#pragma once
// One wave of the spawner: how many enemies, and the pause between two spawn ticks.
#include "engine/content/Fields.h"

namespace gunman {

class Wave {
public:
    int enemyCount = 0;
    float timeBetweenSpawns = 0;

    void Describe(gm::Fields& f) { f.Field("enemyCount", enemyCount).Field("timeBetweenSpawns", timeBetweenSpawns); }
};

} // namespace gunman
