/*
 * Registers Player as a component and adds no behaviour here.
 */
#include "characters/Player.h"

#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(Player)

} // namespace gunman
