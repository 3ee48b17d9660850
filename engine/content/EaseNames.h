#pragma once
// Content names an easing by its value's name: "outEase": "OutQuad".
#include "engine/content/EnumNames.h"
#include "engine/tween/Ease.h"

GM_ENUM_NAMES(gm::Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
              InExpo, OutExpo, InOutExpo, OutElastic, OutBack, InBack, OutBounce)
