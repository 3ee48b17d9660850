/*
 * Enters the empty marker component in the component registry and does nothing more.
 */
#include "ui/BtnShowMarket.h"

#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(BtnShowMarket)

} // namespace gunman
