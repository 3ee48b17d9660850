/*
 * Draws a shake once as a list of random offsets, then interpolates along that list by progress,
 * so sampling uses no randomness.
 */
#include "engine/tween/ShakePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace gm {
namespace {

// A unit vector at right angles to v.
Vec3 Perpendicular(const Vec3& v) {
    // Picks a world axis that v is not nearly parallel to; otherwise the cross product would be
    // close to zero and could not be normalised.
    Vec3 other = std::abs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

} // namespace

std::vector<Vec3> MakeShakePath(const ShakeSettings& s) {
    const int vibrato = std::max(1, s.vibrato);
    const float randomness = std::clamp(s.randomness, 0.0f, 180.0f);
    const int swings = std::max(2, static_cast<int>(std::ceil(vibrato * std::max(0.0f, s.duration))));
    std::vector<Vec3> path;
    path.reserve(swings);
    Vec3 dir = Random::onUnitSphere();
    for (int i = 0; i < swings - 1; ++i) {
        if (i > 0) {
            // Tilting around an axis at right angles to dir makes the drawn angle the full
            // deviation from the exact opposite.
            Vec3 axis = math::AngleAxis(Random::Range(0.0f, 360.0f), dir) * Perpendicular(dir);
            dir = math::AngleAxis(Random::Range(-randomness, randomness), axis) * -dir;
        }
        float fade = s.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1) : 1.0f;
        Vec3 offset = dir * s.strength * fade;
        if (s.snapping) offset = glm::round(offset);
        path.push_back(offset);
    }
    path.push_back(Vec3(0));
    return path;
}

Vec3 SampleShakePath(const std::vector<Vec3>& path, float p) {
    if (path.empty() || !(p > 0) || p >= 1) return Vec3(0);
    // With 10 offsets, p = 0.25 gives pos = 2.5: halfway from path[1] to path[2].
    float pos = p * static_cast<float>(path.size());
    auto i = static_cast<size_t>(pos);
    if (i >= path.size()) return Vec3(0);
    Vec3 a = i == 0 ? Vec3(0) : path[i - 1];
    return glm::mix(a, path[i], pos - static_cast<float>(i));
}

} // namespace gm
