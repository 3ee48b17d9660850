/*
 * Registers the player's component; Player itself adds nothing to its base.
 */
#include "characters/Player.h"

#include "engine/content/ComponentRegistry.h"

GM_REGISTER_COMPONENT(Player)
