/*
 * Evaluates keyed curves as cubic Hermite segments and converts them to and from JSON. Read
 * decodes into a temporary curve and accepts it only when Problem finds nothing, so curves read
 * from content have the strictly rising times that the search in Evaluate relies on, and a failed
 * read leaves the target curve as it was.
 */
#include "engine/anim/AnimationCurve.h"

#include <cmath>

namespace gm {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time get flat tangents instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. For keys
    // (0, 0) and (1, 1) with out-tangent 0 and in-tangent 2, t = 0.5 gives 0.5 * 1 - 0.125 * 2 =
    // 0.25.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

std::string AnimationCurve::Problem() const {
    for (size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        // A NaN time would make the order comparison below false and slip through, so this test
        // comes first.
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
            !std::isfinite(k.outTangent))
            return "key " + std::to_string(i) + " is not a finite number";
        if (i > 0 && k.time <= keys[i - 1].time) return "key " + std::to_string(i) + " does not come after the one before";
    }
    return {};
}

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, Fields& f, std::string& e) {
    if (!j.is_object()) return e = "expected an object with \"keys\"", false;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "keys") return e = "unknown field \"" + it.key() + "\"", false;
    auto keys = j.find("keys");
    if (keys == j.end()) return e = "expected \"keys\"", false;
    AnimationCurve read;
    std::string inner;
    if (!FieldCodec<std::vector<Keyframe>>::Read(*keys, read.keys, f, inner)) return e = "keys: " + inner, false;
    if (std::string problem = read.Problem(); !problem.empty()) return e = problem, false;
    v = std::move(read);
    return true;
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, Fields& f) {
    Json out = Json::object();
    out["keys"] = FieldCodec<std::vector<Keyframe>>::Write(v.keys, f);
    return out;
}

} // namespace gm
