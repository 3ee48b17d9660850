#pragma once
// Scene singletons of the enemy kinds: Enemy::Instance() is the first active enemy of the scene, and
// so on for each kind.
#include "characters/EnemyController.h"
#include "characters/EnemyKnifeController.h"
#include "characters/EnemyShooterController.h"
#include "characters/EnemyTankerController.h"
#include "base/Singleton.h"

namespace gunman {

class Enemy : public Singleton<EnemyController> {};
class EnemyShooter : public Singleton<EnemyShooterController> {};
class EnemyTanker : public Singleton<EnemyTankerController> {};
class EnemyKnife : public Singleton<EnemyKnifeController> {};

} // namespace gunman
