/*
 * Registers the text label as a component and lists its fields for content, the base graphic's
 * first and then its own.
 */
#include "engine/ui/Text.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(Text)

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("text", text)
        .Field("fontSize", fontSize)
        .Field("font", font)
        .Field("fontStyle", fontStyle)
        .Field("alignment", alignment)
        .Field("bestFit", bestFit)
        .Field("minFontSize", minFontSize);
}

} // namespace gm
