#pragma once
// An arrow at the edge of the screen that points at the boss while it is out of the view (below the
// HUD), so a shot from off screen always has a source a player can find. Hidden while the boss is in
// view, dead or absent. Sits on a HUD node anchored at the canvas's bottom-left corner.
#include "engine/core/Component.h"

namespace gunman {

class BossPointer : public gm::Component {
public:
    float margin = 70;  // pixels between the arrow and the screen's edge

    void LateUpdate() override;
    void Describe(gm::Fields& f) override;

private:
    void Show(bool shown);
};

} // namespace gunman
