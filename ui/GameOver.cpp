/*
 * Enters the empty failure-screen component in the component registry.
 */
#include "ui/GameOver.h"

#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(GameOver)

} // namespace gunman
