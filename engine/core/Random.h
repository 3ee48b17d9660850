#pragma once
// The one engine-wide random source. Seeding it (--seed) makes every draw of a run reproducible.
#include <cstdint>
#include <random>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gm {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // Whole-number ranges exclude max (max <= min returns min); float ranges include both ends.
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();  // 0..1 inclusive
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();

    static std::mt19937_64& Engine();
};

} // namespace gm
