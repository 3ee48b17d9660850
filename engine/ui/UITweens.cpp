/*
 * Builds the interface tweens from two helpers: FieldTo is handed the very field to animate, and
 * To a getter and a setter. Layout is computed from the fields when asked for, so an animated
 * position or size needs no further update call.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace gm::Tweens {

Tween DOAnchorPos(RectTransform& rt, const Vec2& to, float duration) { return FieldTo(rt, rt.anchoredPosition, to, duration); }
Tween DOAnchorPosX(RectTransform& rt, float to, float duration) { return FieldTo(rt, rt.anchoredPosition.x, to, duration); }
Tween DOAnchorPosY(RectTransform& rt, float to, float duration) { return FieldTo(rt, rt.anchoredPosition.y, to, duration); }
Tween DOSizeDelta(RectTransform& rt, const Vec2& to, float duration) { return FieldTo(rt, rt.sizeDelta, to, duration); }
Tween DOColor(Graphic& graphic, const Color& to, float duration) { return FieldTo(graphic, graphic.color, to, duration); }
Tween DOFade(Graphic& graphic, float to, float duration) { return FieldTo(graphic, graphic.color.a, to, duration); }

Tween DOFillAmount(Image& image, float to, float duration) {
    // The fill is private and clamped, so it goes through its accessors; the lambdas hold the
    // image's address, and SetTarget ties the tween to that image.
    Image* i = &image;
    return To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration).SetTarget(image);
}

} // namespace gm::Tweens
