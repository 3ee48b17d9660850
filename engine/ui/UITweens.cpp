#include "engine/ui/UITweens.h"

#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace gm::Tweens {

// The manager stops a tween before it steps once its target is gone, so the captured pointers are
// never used after the component dies.

Tween DOAnchorPos(RectTransform& rt, const Vec2& to, float duration) {
    RectTransform* r = &rt;
    return To([r] { return r->anchoredPosition; }, [r](Vec2 v) { r->anchoredPosition = v; }, to, duration).SetTarget(rt);
}

Tween DOAnchorPosX(RectTransform& rt, float to, float duration) {
    RectTransform* r = &rt;
    return To([r] { return r->anchoredPosition.x; }, [r](float v) { r->anchoredPosition.x = v; }, to, duration).SetTarget(rt);
}

Tween DOAnchorPosY(RectTransform& rt, float to, float duration) {
    RectTransform* r = &rt;
    return To([r] { return r->anchoredPosition.y; }, [r](float v) { r->anchoredPosition.y = v; }, to, duration).SetTarget(rt);
}

Tween DOSizeDelta(RectTransform& rt, const Vec2& to, float duration) {
    RectTransform* r = &rt;
    return To([r] { return r->sizeDelta; }, [r](Vec2 v) { r->sizeDelta = v; }, to, duration).SetTarget(rt);
}

Tween DOFieldOfView(Camera& camera, float to, float duration) {
    Camera* c = &camera;
    return To([c] { return c->fieldOfView; }, [c](float v) { c->fieldOfView = v; }, to, duration).SetTarget(camera);
}

Tween DOColor(Graphic& graphic, const Color& to, float duration) {
    Graphic* g = &graphic;
    return To([g] { return g->color; }, [g](Color v) { g->color = v; }, to, duration).SetTarget(graphic);
}

Tween DOFade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return To([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, duration).SetTarget(graphic);
}

Tween DOFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration).SetTarget(image);
}

} // namespace gm::Tweens
