/*
 * Draws numbers and points from one shared engine, so each draw shifts the later ones, and a
 * repeatable run needs the same calls in the same order.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace gm {
namespace {
std::mt19937_64 engine{20260101};
uint64_t seedValue = 20260101;
} // namespace

void Random::InitState(uint64_t seed) {
    seedValue = seed;
    engine.seed(seed);
}

uint64_t Random::Seed() { return seedValue; }

std::mt19937_64& Random::Engine() { return engine; }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Range(1, 4) gives 1, 2 or 3.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Draw on a closed interval: 2^24 steps cover every float of [0,1] that matters for game ranges.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    float t = static_cast<float>(d(engine)) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }

glm::vec2 Random::insideUnitCircle() {
    float a = Range(0.0f, 6.2831853f);
    // Area grows with the square of the radius, so the root spreads points evenly instead of
    // crowding the centre.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

glm::vec3 Random::onUnitSphere() {
    // Equal slices of z have equal area on a sphere, so an even z gives even points.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 6.2831853f);
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    return {s * std::cos(a), s * std::sin(a), z};
}

glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

} // namespace gm
