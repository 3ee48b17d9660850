#pragma once
// Easing curves: each maps a tween's progress (0..1) to how far along its value is. Elastic and back
// curves overshoot, so the eased value may leave 0..1 on the way.
#include <cstdint>
#include <optional>
#include <string_view>

namespace gm {

enum class Ease : int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    OutElastic,
    OutBack,
    InBack,
    OutBounce,
};

// t is clamped to 0..1; the curve is exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

// Content names an easing by its value's name ("OutQuad"); unknown names give nothing.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

} // namespace gm
