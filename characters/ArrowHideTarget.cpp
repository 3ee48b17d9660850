/*
 * Registers ArrowHideTarget as a component, with no further code of its own.
 */
#include "characters/ArrowHideTarget.h"

#include "engine/content/ComponentRegistry.h"

GM_REGISTER_COMPONENT(ArrowHideTarget)
