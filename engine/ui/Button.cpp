/*
 * Turns pointer events into a pressed state, which picks the tint, and into clicks, which play the
 * shared sound before raising onClick.
 */
#include "engine/ui/Button.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

namespace gm {

GM_REGISTER_COMPONENT(Button)

Color Button::tint() const {
    // Disabled wins over pressed.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    if (clickSound) clickSound();
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(PointerEventData&) {
    if (interactable) pressed_ = true;
}

// Clears the state without testing interactable, so a button switched off while held does not stay
// pressed.
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Describe(Fields& f) {
    f.Field("interactable", interactable)
        .Field("normalColor", normalColor)
        .Field("pressedColor", pressedColor)
        .Field("disabledColor", disabledColor)
        .Field("targetGraphic", targetGraphic);
}

} // namespace gm
