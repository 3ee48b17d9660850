/*
 * Start takes the image from the button's own node, along with the colour it has at that moment.
 * From then on a press, a release or a disable only switches between that colour and the tint.
 */
#include "ui/ButtonController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace gunman {

GM_REGISTER_COMPONENT(ButtonController)

void ButtonController::Describe(gm::Fields& f) {
    f.Field("buttonType", buttonType).Field("buttonImage", buttonImage);
    f.Field("defaultColor", defaultColor).Field("colorChange", colorChange);
}

void ButtonController::Start() {
    // Replaces whatever the fields loaded for the image; without one the method ends early, so
    // even an advert button does not pulse.
    buttonImage = GetComponent<gm::Image>();
    gm::Image* image = buttonImage.Get();
    if (!image) return;
    defaultColor = image->color;
    colorChange = gm::Color(0.8f, 0.8f, 0.8f, 1);
    if (buttonType == ButtonType::ADs)
        gm::Tweens::DOScale(transform(), kPulseScale, kPulseTime).SetLoops(-1, gm::LoopType::Yoyo).SetLink(*gameObject());
}

void ButtonController::OnPointerDown(gm::PointerEventData&) {
    // Tint first, then act: if the action disables the button, OnDisable puts the colour back
    // after the tint and not before it.
    if (gm::Image* image = buttonImage.Get()) image->color = colorChange;
    if (CallFunc) {
        // The action may hide or remove this button; it runs on a copy.
        auto action = CallFunc;
        action();
    }
}

void ButtonController::OnPointerUp(gm::PointerEventData&) { Restore(); }

void ButtonController::OnDisable() { Restore(); }

void ButtonController::Restore() {
    if (gm::Image* image = buttonImage.Get()) image->color = defaultColor;
}

} // namespace gunman
