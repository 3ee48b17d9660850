#include "engine/ui/UITweens.h"

#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace gm::Tweens {

// The manager stops a tween before it steps once its target is gone, so the captured pointers are
// never used after the component dies.

namespace {

// A tween of one plain field of a component.
template <class T, class V>
Tween FieldTween(T& owner, V& field, const V& to, float duration) {
    V* f = &field;
    return To([f] { return *f; }, [f](V v) { *f = v; }, to, duration).SetTarget(owner);
}

} // namespace

Tween DOAnchorPos(RectTransform& rt, const Vec2& to, float duration) { return FieldTween(rt, rt.anchoredPosition, to, duration); }
Tween DOAnchorPosX(RectTransform& rt, float to, float duration) { return FieldTween(rt, rt.anchoredPosition.x, to, duration); }
Tween DOAnchorPosY(RectTransform& rt, float to, float duration) { return FieldTween(rt, rt.anchoredPosition.y, to, duration); }
Tween DOSizeDelta(RectTransform& rt, const Vec2& to, float duration) { return FieldTween(rt, rt.sizeDelta, to, duration); }
Tween DOFieldOfView(Camera& camera, float to, float duration) { return FieldTween(camera, camera.fieldOfView, to, duration); }
Tween DOColor(Graphic& graphic, const Color& to, float duration) { return FieldTween(graphic, graphic.color, to, duration); }
Tween DOFade(Graphic& graphic, float to, float duration) { return FieldTween(graphic, graphic.color.a, to, duration); }

Tween DOFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration).SetTarget(image);
}

} // namespace gm::Tweens
