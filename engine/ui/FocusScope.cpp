/*
 * Describes a panel's focus settings to content and screens nodes for CollectPressable.
 */
#include "engine/ui/FocusScope.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(FocusScope)

void FocusScope::Describe(Fields& f) {
    f.Field("defaultButton", defaultButton).Field("cancelButton", cancelButton).Field("unfocusable", unfocusable);
}

bool FocusScope::Focusable(const GameObject& node) const {
    // Bars only the listed node itself: its children still pass, and a null reference matches
    // nothing.
    for (const Ref<GameObject>& o : unfocusable)
        if (o.Get() == &node) return false;
    return true;
}

} // namespace gm
