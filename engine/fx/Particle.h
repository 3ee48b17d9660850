#pragma once
#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"

namespace gm {

// One live particle, as the renderer draws it: a billboard of size at position, tinted color.
// position is in the system's frame when it simulates in local space (ParticleSystem::WorldPosition).
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float startSize = 1;
    float size = 1;
    Color startColor;
    Color color;
    float rotation = 0;  // degrees about the view axis
    float age = 0;
    float lifetime = 1;
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

} // namespace gm
