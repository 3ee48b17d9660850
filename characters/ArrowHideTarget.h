#pragma once
// Marks the arrow node that the player turns towards the nearest enemy while none is in sight.
#include "engine/core/Component.h"

namespace gunman {

class ArrowHideTarget : public gm::Component {};

} // namespace gunman
