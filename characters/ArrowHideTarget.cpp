/*
 * Registers the marker component, which adds no data or behaviour.
 */
#include "characters/ArrowHideTarget.h"

#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(ArrowHideTarget)

} // namespace gunman
