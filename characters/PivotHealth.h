#pragma once
// Keeps a floating health bar level, whichever way its character turns.
#include "engine/core/Component.h"

namespace gunman {

class PivotHealth : public gm::Component {
public:
    void LateUpdate() override;
};

} // namespace gunman
