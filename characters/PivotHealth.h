#pragma once
// Keeps a floating health bar level, whichever way its character turns.
#include "engine/core/Component.h"

class PivotHealth : public gm::Component {
public:
    void LateUpdate() override;
};
