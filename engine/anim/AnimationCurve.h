#pragma once
// A curve made of keys with tangents, as curve editors make them: between two keys the value follows
// the cubic Hermite segment that leaves the first key along its out-tangent and arrives at the second
// along its in-tangent; before the first key and after the last the curve holds the end value.
//
//   "moveCurve": { "keys": [ { "time": 0, "value": 0, "outTangent": 0 },
//                            { "time": 1, "value": 1, "inTangent": 2 } ] }
//
// Keys must come in increasing time; content that breaks that is refused when it loads.
#include <string>
#include <vector>

#include "engine/content/Fields.h"

namespace gm {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void Describe(Fields& f) {
        f.Field("time", time).Field("value", value).Field("inTangent", inTangent).Field("outTangent", outTangent);
    }
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    // The straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    // With no keys the curve is 0 everywhere; with one, that key's value.
    float Evaluate(float t) const;
    // Empty when the keys are in order, else what is wrong.
    std::string Problem() const;
};

template <>
struct FieldCodec<AnimationCurve> {
    static const char* TypeName() { return "curve"; }
    static bool Read(const Json& j, AnimationCurve& v, Fields& f, std::string& e);
    static Json Write(const AnimationCurve& v, Fields& f);
};

} // namespace gm
