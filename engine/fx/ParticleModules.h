#pragma once
// The settings groups of a particle system as content writes them:
//
//   { "type": "ParticleSystem", "duration": 0.3, "loop": false, "startLifetime": [0.3, 0.6],
//     "startSpeed": [2, 5], "startSize": 0.2, "startColor": "#c00000", "gravityModifier": 1,
//     "stopAction": "Disable", "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 20 } ] },
//     "shape": { "shape": "Sphere", "radius": 0.1 } }
#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"

namespace gm {

enum class ParticleShape : int32_t { Sphere, Hemisphere, Cone, Box };
enum class ParticleSpace : int32_t { Local, World };
enum class ParticleStopAction : int32_t { None, Disable, Destroy };
enum class ParticleStopBehavior : int32_t { StopEmitting, StopEmittingAndClear };

// A value drawn between two constants for every particle (equal ends give a constant). Content
// writes a number or [min, max].
struct MinMaxFloat {
    float min = 0, max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}
    MinMaxFloat(float a, float b) : min(a), max(b) {}
    float Draw() const;  // from the engine's random source
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of the system
    int count = 30;
    int cycles = 1;  // 0 repeats every interval for as long as the system emits
    float interval = 0.01f;
    void Describe(Fields& f) { f.Field("time", time).Field("count", count).Field("cycles", cycles).Field("interval", interval); }
};

struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;     // particles a second
    float rateOverDistance = 0;  // particles a unit the emitter moves (trails)
    std::vector<ParticleBurst> bursts;
    void Describe(Fields& f) {
        f.Field("enabled", enabled).Field("rateOverTime", rateOverTime).Field("rateOverDistance", rateOverDistance).Field("bursts", bursts);
    }
};

// Where particles start and which way they fly, in the emitter's frame (cones open along +z).
struct ShapeModule {
    bool enabled = true;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;
    float angle = 25;  // cone's half-angle, degrees
    glm::vec3 boxSize{1, 1, 1};
    void Describe(Fields& f) {
        f.Field("enabled", enabled).Field("shape", shape).Field("radius", radius).Field("angle", angle).Field("boxSize", boxSize);
    }
};

template <>
struct FieldCodec<MinMaxFloat> {
    static const char* TypeName() { return "range"; }
    static bool Read(const Json& j, MinMaxFloat& v, Fields&, std::string& e);
    static Json Write(const MinMaxFloat& v, Fields&);
};

} // namespace gm

GM_ENUM_NAMES(gm::ParticleShape, Sphere, Hemisphere, Cone, Box)
GM_ENUM_NAMES(gm::ParticleSpace, Local, World)
GM_ENUM_NAMES(gm::ParticleStopAction, None, Disable, Destroy)
