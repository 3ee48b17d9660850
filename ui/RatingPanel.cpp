/*
 * Keeps a star rating, lights the stars up to it, and connects the submit and back buttons
 * whenever the panel is enabled.
 */
#include "ui/RatingPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "sdk/GameHelper.h"
#include "ui/ButtonController.h"

namespace gunman {

GM_REGISTER_COMPONENT(RatingPanel)

void RatingPanel::Describe(gm::Fields& f) {
    f.Field("stars", stars).Field("currentStar", currentStar).Field("btnCotroller", btnController).Field("btnBack", btnBack);
}

void RatingPanel::OnEnable() {
    currentStar = 5;
    // The callbacks hold a Ref, not this, so a click after the panel is gone does nothing.
    // Assigning CallFunc replaces the old callback, so enabling again doesn't add a second one.
    gm::Ref<RatingPanel> self(this);
    if (ButtonController* submit = btnController.Get())
        submit->CallFunc = [self] {
            if (RatingPanel* p = self.Get()) p->SubmitStar();
        };
    if (ButtonController* back = btnBack.Get())
        back->CallFunc = [self] {
            if (RatingPanel* p = self.Get()) p->Back();
        };
}

void RatingPanel::StarRate(int star) {
    currentStar = star;
    for (size_t i = 0; i < stars.size(); ++i) {
        gm::GameObject* s = stars[i].Get();
        gm::Transform* lit = s ? s->transform().GetChild(0) : nullptr;
        // Rating 3 lights indices 0, 1 and 2; the first child of each star is the part switched.
        if (lit) lit->gameObject().SetActive(static_cast<int>(i) < currentStar);
    }
}

void RatingPanel::SubmitStar() {
    if (auto* helper = GameHelper::Instance()) helper->rate();
    DisableObject();
}

} // namespace gunman
