#pragma once
// One star of the rating panel; a click rates with its count.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace gunman {

class StarButton : public gm::Component, public gm::IPointerClickHandler {
public:
    // The star count it stands for, 1 to 5.
    int id = 1;

    void OnPointerClick(gm::PointerEventData& eventData) override;

    void Describe(gm::Fields& f) override;
};

} // namespace gunman
