#pragma once
// Marks the button that shows the store page; it has no behaviour of its own.
#include "engine/core/Component.h"

namespace gunman {

class BtnShowMarket : public gm::Component {};

} // namespace gunman
