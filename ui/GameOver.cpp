/*
 * Registers the failure screen's component, which has no code here.
 */
#include "ui/GameOver.h"

#include "engine/content/ComponentRegistry.h"

GM_REGISTER_COMPONENT(GameOver)
