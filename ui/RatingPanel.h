#pragma once
// The rating panel: five stars to choose from, a submit button that opens the store's rating page,
// and a back button. The chosen count is only shown, never sent.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gunman {

class ButtonController;

class RatingPanel : public gm::Component {
public:
    // Each star's first child is its lit picture.
    std::vector<gm::Ref<gm::GameObject>> stars;
    int currentStar = 5;
    gm::Ref<ButtonController> btnController;
    gm::Ref<ButtonController> btnBack;

    void OnEnable() override;
    void StarRate(int star);
    void SubmitStar();
    void Back() { DisableObject(); }
    void DisableObject() { gameObject()->SetActive(false); }

    void Describe(gm::Fields& f) override;
};

} // namespace gunman
