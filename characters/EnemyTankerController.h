#pragma once
// The tanker: a slow, tough chaser that strikes hard in melee. Its numbers are its template's
// (Enemy/Tanker).
#include "characters/EnemyChaserController.h"

namespace gunman {

class EnemyTankerController final : public EnemyChaserController {};

} // namespace gunman
