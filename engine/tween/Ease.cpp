/*
 * Computes easing curves in closed form and converts between an easing and its text name. Evaluate
 * settles the two ends and NaN itself, so the curve formulas only see progress strictly between 0
 * and 1. Names are found by enum position, so the table and the enum must keep the same order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace gm {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackC1 = 1.70158f;
// The extra 1 makes both back curves meet their ends: OutBack at 0 gives 1 - BackC3 + BackC1 = 0.
constexpr float BackC3 = BackC1 + 1;

// Four parabolas of one steepness, shifted so that neighbours meet at 1. For t = 0.5 the second
// applies: t becomes about -0.045 and the result is 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr std::array<std::string_view, 17> Names = {
    "Linear",  "InSine",  "OutSine",    "InOutSine",  "InQuad",  "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic", "InExpo",    "OutExpo", "InOutExpo", "OutElastic",
    "OutBack", "InBack",  "OutBounce",
};

} // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        float u = -2 * t + 2;
        return 1 - u * u * u / 2;
    }
    // At 0 this would give 2^-10, about 0.001; the early return above makes the start exact.
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::OutElastic:
        return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * Pi / 3)) + 1;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + BackC3 * u * u * u + BackC1 * u * u;
    }
    case Ease::InBack: return BackC3 * t * t * t - BackC1 * t * t;
    case Ease::OutBounce: return OutBounce(t);
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < Names.size() ? Names[i] : std::string_view("Linear");
}

} // namespace gm
