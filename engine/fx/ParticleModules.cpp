/*
 * Draws random values from a range and converts ranges to and from content JSON.
 */
#include "engine/fx/ParticleModules.h"

#include "engine/core/Random.h"

namespace gm {

// Equal ends return at once and take nothing from the random source.
float MinMaxFloat::Draw() const { return min == max ? min : Random::Range(min, max); }

bool FieldCodec<MinMaxFloat>::Read(const Json& j, MinMaxFloat& v, Fields&, std::string& e) {
    if (j.is_number()) {
        double d = 0;
        if (!ContentNumber(j, d, e)) return false;
        v = MinMaxFloat(static_cast<float>(d));
        return true;
    }
    float pair[2];
    // The size is checked before two floats are read; on failure v stays unchanged.
    if (!j.is_array() || j.size() != 2 || !ReadFloats(j, pair, 2, e)) return e = "expected a number or [min, max]", false;
    v = MinMaxFloat(pair[0], pair[1]);
    return true;
}

Json FieldCodec<MinMaxFloat>::Write(const MinMaxFloat& v, Fields&) {
    // Written back as a plain number, which Read turns into equal ends again.
    if (v.min == v.max) return v.min;
    return Json::array({v.min, v.max});
}

} // namespace gm
