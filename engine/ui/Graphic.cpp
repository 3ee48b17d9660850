/*
 * Answers whether a graphic catches a pointer, testing the cheap flags before the layout rectangle
 * is worked out, and lists the fields that derived graphics describe ahead of their own.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace gm {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::Raycast(const Vec2& screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::Describe(Fields& f) { f.Field("color", color).Field("raycastTarget", raycastTarget); }

} // namespace gm
