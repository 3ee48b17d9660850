/*
 * Registers the button's marker component and adds no behaviour.
 */
#include "ui/BtnShowMarket.h"

#include "engine/content/ComponentRegistry.h"

GM_REGISTER_COMPONENT(BtnShowMarket)
