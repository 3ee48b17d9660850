#pragma once
// Markers of the one flame boss, standing gunner and strafing gunner of a scene: each reaches its
// boss as Flame::Instance() and so on, and removes itself when the scene holds two of them.
#include "bosses/BossFlame.h"
#include "bosses/BossNova.h"
#include "bosses/BossNovaSuper.h"
#include "base/Singleton.h"

namespace gunman {

class Flame : public Singleton<BossFlame> {};
class Nova : public Singleton<BossNova> {};
class NovaSuper : public Singleton<BossNovaSuper> {};

} // namespace gunman
