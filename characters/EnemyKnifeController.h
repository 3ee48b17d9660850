#pragma once
// The knife fighter: a quick chaser with a short reach; the wave spawner makes more of them. Its
// numbers are its template's (Enemy/Knife).
#include "characters/EnemyChaserController.h"

namespace gunman {

class EnemyKnifeController final : public EnemyChaserController {};

} // namespace gunman
