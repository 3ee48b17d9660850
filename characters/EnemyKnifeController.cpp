/*
 * Registers the knife fighter as a component; its behaviour is inherited.
 */
#include "characters/EnemyKnifeController.h"

#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(EnemyKnifeController)

} // namespace gunman
