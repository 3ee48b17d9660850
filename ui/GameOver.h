#pragma once
// Sits on the failure screen; the end panel does the work.
#include "engine/core/Component.h"

namespace gunman {

class GameOver : public gm::Component {};

} // namespace gunman
