/*
 * Hands a clicked star's id to the RatingPanel that GetComponentInParent finds; without one the
 * click does nothing.
 */
#include "ui/StarButton.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "ui/RatingPanel.h"

namespace gunman {

GM_REGISTER_COMPONENT(StarButton)

void StarButton::Describe(gm::Fields& f) { f.Field("id", id); }

void StarButton::OnPointerClick(gm::PointerEventData&) {
    if (RatingPanel* panel = GetComponentInParent<RatingPanel>()) panel->StarRate(id);
}

} // namespace gunman
