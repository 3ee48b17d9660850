#pragma once
// A particle effect: emits over time, over the distance its object moves and in bursts, simulates
// its particles on the CPU in game time (after the LateUpdates, so a trail sees the frame's final
// position) and ends by itself when it does not loop. Draws come from the engine's random source,
// so a seeded run repeats its effects exactly. The renderer reads particles() and draws billboards.
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Particle.h"
#include "engine/fx/ParticleModules.h"

namespace gm {

class ParticleSystem : public Component {
public:
    float duration = 5;  // seconds of one cycle
    bool loop = true;
    float startDelay = 0;
    MinMaxFloat startLifetime{5};
    MinMaxFloat startSpeed{5};
    MinMaxFloat startSize{1};
    MinMaxFloat startRotation{0};
    Color startColor;
    float gravityModifier = 0;  // multiple of the world's gravity
    ParticleSpace simulationSpace = ParticleSpace::Local;
    bool playOnAwake = true;  // plays whenever the object is activated
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;  // once it and its children have ended
    float endSize = 1;         // size at the end of a particle's life, as a multiple of its start size
    Color endColor;            // multiplies the colour at the end of a particle's life (fades)
    EmissionModule emission;
    ShapeModule shape;

    // Starts emitting from the beginning of the cycle; no effect while it is already emitting.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not (up to maxParticles).
    void Emit(int count);

    // Played and not yet ended: emitting, or past a non-looping cycle with particles still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive(bool withChildren = true) const;
    float time() const { return time_ < 0 ? 0 : time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vec3 WorldPosition(const Particle& p) const;

    // One step of dt seconds; the particle service runs it once a frame.
    void Simulate(float dt);
    // After a step: the system (and its children) ended, and its stop action is due.
    bool StopActionDue() const;
    void RunStopAction();

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void PlaySelf();
    void EmitBetween(float from, float to);  // rate and bursts over a stretch of the cycle
    void EmitOne(const Vec3& worldOrigin, const Quat& rotation);
    bool Full() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool stopActionPending_ = false;
    float time_ = 0;  // seconds into the cycle; negative during the start delay
    float rateDebt_ = 0, distanceDebt_ = 0;
    std::vector<int> burstCyclesDone_;
    Vec3 lastPosition_{0};
};

} // namespace gm
