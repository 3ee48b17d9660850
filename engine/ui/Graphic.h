#pragma once
// Something drawn on a canvas (a text or an image). Only graphics with raycastTarget catch pointers.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gm {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The node's layout rectangle (null when the node has none: then it is never hit).
    RectTransform* rectTransform() const;
    // True when the graphic is live, catches pointers and covers the screen point.
    bool Raycast(const Vec2& screenPoint) const;

    void Describe(Fields& f) override;
};

} // namespace gm
