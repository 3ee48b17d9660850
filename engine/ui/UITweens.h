#pragma once
// The tweens of the user interface, next to the transform tweens of Tweens.h:
//
//   Tweens::DOAnchorPosY(pointer, 60, 0.5f).SetLoops(-1, LoopType::Yoyo);
//
// Each belongs to the component it changes: it stops when that component or its node is destroyed,
// and KillTweens on the node ends it.
#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "engine/tween/Tweens.h"

namespace gm {

class Graphic;
class Image;
class RectTransform;

namespace Tweens {

Tween DOAnchorPos(RectTransform& rt, const Vec2& to, float duration);
Tween DOAnchorPosX(RectTransform& rt, float to, float duration);
Tween DOAnchorPosY(RectTransform& rt, float to, float duration);
Tween DOSizeDelta(RectTransform& rt, const Vec2& to, float duration);

Tween DOColor(Graphic& graphic, const Color& to, float duration);
// The colour's alpha only.
Tween DOFade(Graphic& graphic, float to, float duration);
Tween DOFillAmount(Image& image, float to, float duration);

} // namespace Tweens
} // namespace gm
