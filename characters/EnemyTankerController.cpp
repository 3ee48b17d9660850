/*
 * Registers the tanker as a component; its behaviour is inherited.
 */
#include "characters/EnemyTankerController.h"

#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(EnemyTankerController)

} // namespace gunman
