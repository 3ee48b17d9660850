/*
 * Runs an effect as a clock, time_, that emits while it moves through a cycle, and a particle list
 * that outlives the emission. Enabling joins the service and may start play; each Simulate moves
 * and culls the old particles before it emits new ones, so a newborn is first drawn where it
 * started. Left to itself, emitting_ ends with the last cycle and playing_ once the particles are
 * gone too.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/internal/ParticleService.h"

namespace gm {
namespace {

constexpr float kMinDuration = 0.05f;  // a shorter cycle would spin the loop for nothing
const Vec3 kGravity(0, -9.81f, 0);

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

void ParticleSystem::Describe(Fields& f) {
    f.Field("duration", duration).Field("loop", loop).Field("startDelay", startDelay);
    f.Field("startLifetime", startLifetime).Field("startSpeed", startSpeed).Field("startSize", startSize);
    f.Field("startRotation", startRotation).Field("startColor", startColor).Field("gravityModifier", gravityModifier);
    f.Field("simulationSpace", simulationSpace).Field("playOnAwake", playOnAwake).Field("maxParticles", maxParticles);
    f.Field("stopAction", stopAction).Field("endSize", endSize).Field("endColor", endColor);
    f.Field("emission", emission).Field("shape", shape);
}

void ParticleSystem::OnEnable() {
    scene().Service<ParticleService>().Add(*this);
    lastPosition_ = transform().position();
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    particles_.clear();
    playing_ = emitting_ = stopActionPending_ = false;
    if (auto* service = scene().FindService<ParticleService>()) service->Remove(*this);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> family;
    gameObject()->GetComponentsInChildren<ParticleSystem>(family);
    if (std::find(family.begin(), family.end(), this) == family.end()) family.insert(family.begin(), this);
    return family;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->PlaySelf();
}

// A system past its last cycle may start again while old particles still fly; they are kept. The
// clock starts at minus the delay: with startDelay 2, time_ is -2 and Simulate emits nothing until
// it passes 0. The stop action is armed only here.
void ParticleSystem::PlaySelf() {
    if (emitting_) return;
    playing_ = emitting_ = true;
    stopActionPending_ = stopAction != ParticleStopAction::None;
    time_ = -std::max(0.0f, startDelay);
    rateDebt_ = distanceDebt_ = 0;
    burstCyclesDone_.assign(emission.bursts.size(), 0);
    lastPosition_ = transform().position();
}

// Leaves the stop action armed: without a clear, the remaining particles keep flying and it falls
// due once they are gone.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* s : Family(withChildren)) {
        s->playing_ = s->emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    for (int i = 0; i < count && !Full(); ++i) EmitOne(origin, rotation);
}

bool ParticleSystem::Full() const { return static_cast<int>(particles_.size()) >= maxParticles; }

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    std::vector<ParticleSystem*> family;
    gameObject()->GetComponentsInChildren<ParticleSystem>(family);
    for (ParticleSystem* s : family)
        if (s != this && (s->playing_ || !s->particles_.empty())) return true;
    return false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World) return p.position;
    return transform().position() + transform().rotation() * p.position;
}

void ParticleSystem::EmitOne(const Vec3& worldOrigin, const Quat& rotation) {
    if (Full()) return;
    Vec3 local(0), direction(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            direction = Random::onUnitSphere();
            if (shape.shape == ParticleShape::Hemisphere) direction.z = std::abs(direction.z);
            // The cube root spreads starts evenly through the volume: half the radius holds an
            // eighth of it, and a draw of 0.125 gives 0.5.
            local = direction * (shape.radius * std::cbrt(Random::value()));
            break;
        case ParticleShape::Cone: {
            // One draw sets both start and tilt: the centre flies straight along +z, the rim at
            // the full angle, so paths fan out without crossing.
            const glm::vec2 c = Random::insideUnitCircle();
            const float a = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f));
            local = Vec3(c.x * shape.radius, c.y * shape.radius, 0);
            direction = glm::normalize(Vec3(c.x * std::sin(a), c.y * std::sin(a), std::cos(a)));
            break;
        }
        case ParticleShape::Box:
            local = Vec3(Random::value() - 0.5f, Random::value() - 0.5f, Random::value() - 0.5f) * shape.boxSize;
            break;
        }
    }
    Particle p;
    p.lifetime = std::max(0.001f, startLifetime.Draw());
    const float speed = startSpeed.Draw();
    p.startSize = p.size = std::max(0.0f, startSize.Draw());
    p.rotation = startRotation.Draw();
    p.startColor = p.color = startColor;
    if (simulationSpace == ParticleSpace::World) {
        p.position = worldOrigin + rotation * local;
        p.velocity = rotation * (direction * speed);
    } else {
        p.position = glm::inverse(rotation) * (worldOrigin - transform().position()) + local;
        p.velocity = direction * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitBetween(float from, float to) {
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    if (emission.rateOverTime > 0) {
        // The fraction carries over: 10 a second in steps of 0.016 s adds 0.16 each, so the
        // seventh step reaches 1.12, emits one and keeps 0.12. Particles refused by a full system
        // are still paid for, not made up later.
        rateDebt_ += emission.rateOverTime * (to - from);
        const int n = static_cast<int>(rateDebt_);
        rateDebt_ -= n;
        for (int i = 0; i < n; ++i) EmitOne(origin, rotation);
    }
    burstCyclesDone_.resize(emission.bursts.size(), 0);
    for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
        const float interval = std::max(0.0f, burst.interval);
        // Without an interval, endless cycles would all fall at the same moment and never finish,
        // so 0 then means one.
        const int cycles = burst.cycles > 0 ? burst.cycles : (interval > 0 ? INT_MAX : 1);
        int& done = burstCyclesDone_[b];
        // The count done, not from, prevents repeats. With time 0, interval 0.1 and to 0.25,
        // bursts at 0, 0.1 and 0.2 fire. One at exactly to waits for the next stretch, so a burst
        // timed at the cycle's end or later never fires.
        while (done < cycles && burst.time + done * interval < to) {
            for (int i = 0; i < burst.count; ++i) EmitOne(origin, rotation);
            ++done;
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    const Vec3 position = transform().position();
    const Quat rotation = transform().rotation();

    Vec3 gravity = kGravity * gravityModifier;
    if (simulationSpace == ParticleSpace::Local) gravity = glm::inverse(rotation) * gravity;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Culled before the fade, so t below stays under 1.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    const Color white = Color::White();
    for (Particle& p : particles_) {
        const float t = p.normalizedAge();
        p.size = p.startSize * (1 + (endSize - 1) * t);
        p.color = Multiply(p.startColor, Color::Lerp(white, endColor, t));
    }

    if (emitting_) {
        const float cycle = std::max(kMinDuration, duration);
        float from = time_;
        time_ += dt;
        // One step may cross cycle ends. With a looping cycle of 1, time_ 0.9 and dt 0.3, it emits
        // over 0.9 to 1, wraps, then over 0 to 0.2. During the delay b is not above a, so nothing
        // is emitted.
        while (emitting_) {
            const float a = std::max(from, 0.0f), b = std::min(time_, cycle);
            if (b > a && emission.enabled) EmitBetween(a, b);
            if (time_ < cycle) break;
            if (!loop) {
                emitting_ = false;
                time_ = cycle;
                break;
            }
            // Burst counts restart with the cycle, but rateDebt_ carries on, so the rate holds
            // across the seam.
            time_ -= cycle;
            from = 0;
            burstCyclesDone_.assign(emission.bursts.size(), 0);
        }
        if (emitting_ && emission.enabled && time_ >= 0 && emission.rateOverDistance > 0) {
            const Vec3 moved = position - lastPosition_;
            // At 2 a unit, a move of 1.25 adds 2.5: two particles, at half and the full way, and
            // 0.5 kept.
            distanceDebt_ += glm::length(moved) * emission.rateOverDistance;
            const int n = static_cast<int>(distanceDebt_);
            distanceDebt_ -= n;
            // Spread along the way the emitter went, so a fast trail has no gaps.
            for (int i = 0; i < n; ++i) EmitOne(lastPosition_ + moved * (static_cast<float>(i + 1) / n), rotation);
        }
    }
    // Kept up even when not emitting, so distance covered in the delay or while emission is off
    // never turns into a trail later.
    lastPosition_ = position;
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

bool ParticleSystem::StopActionDue() const { return stopActionPending_ && !IsAlive(true); }

// Disarmed first, so the action runs once for each start, whatever the switch sets off.
void ParticleSystem::RunStopAction() {
    stopActionPending_ = false;
    switch (stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleStopAction::Destroy: scene().Destroy(gameObject()); break;
    }
}

GM_REGISTER_COMPONENT(ParticleSystem)

} // namespace gm
