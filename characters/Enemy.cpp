/*
 * Registers the scene singletons of the enemy kinds as components, adding no behaviour.
 */
#include "characters/Enemy.h"

#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(Enemy)
GM_REGISTER_COMPONENT(EnemyShooter)
GM_REGISTER_COMPONENT(EnemyTanker)
GM_REGISTER_COMPONENT(EnemyKnife)

} // namespace gunman
