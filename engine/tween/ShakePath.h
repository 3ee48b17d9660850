#pragma once
// The random path a shake follows: a few offsets from the rest position, each roughly opposite the one
// before, ending back at zero. Drawn from the engine's random source, so a seeded run shakes the same.
#include <vector>

#include "engine/core/MathUtil.h"

namespace gm {

struct ShakeSettings {
    float duration = 1;
    Vec3 strength{1};   // the largest offset on each axis
    int vibrato = 10;   // swings per second
    float randomness = 90;  // degrees a swing may stray from the exact opposite of the last one
    bool snapping = false;  // whole-unit offsets
    bool fadeOut = true;    // swings shrink towards the end
};

// The offsets to pass through, in order; the last one is always zero.
std::vector<Vec3> MakeShakePath(const ShakeSettings& s);
// The offset at progress p (0..1) along the path, starting and ending at zero.
Vec3 SampleShakePath(const std::vector<Vec3>& path, float p);

} // namespace gm
