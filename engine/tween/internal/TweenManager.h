#pragma once
// The scene service that runs every tween of a scene. It steps them in the Tweens phase (after the
// routines that are due, before LateUpdate), in the order they were made; a tween made while the
// manager steps takes its first step in the next frame. A tween whose target or link is destroyed
// stops at its next step without running any callback. Callbacks may make and kill tweens, their
// own included. Game code normally goes through Tweens.h.
#include <cstdint>
#include <vector>

#include "engine/core/SceneService.h"
#include "engine/core/internal/SlotPool.h"
#include "engine/tween/Tween.h"
#include "engine/tween/internal/TweenData.h"

namespace gm {

class Scene;

class TweenManager : public SceneService {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Takes a filled-in tween (Tweens.h builds them) and schedules it.
    Tween Add(TweenData data);

    // Tweens whose target, its game object or its link is this object. Returns how many ended.
    int KillTweens(const Object& target, bool complete = false);
    int KillAll(bool complete = false);

    size_t ActiveCount() const;

    void RunPhase(ScenePhase phase) override;

    // Steps every tween by one frame of game time (unscaled for those that ask). The Tweens phase
    // calls it; tests may too.
    void Step(float deltaTime, float unscaledDeltaTime);

    // The handle's side.
    static TweenManager* FromSerial(uint32_t serial);
    TweenData* Resolve(const Tween& tween);
    void Kill(const Tween& tween, bool complete);

private:
    class Depth;

    void StepOne(uint32_t slot, float dt);
    bool Alive(const TweenData& d) const;
    // Reads the start values and runs OnStart. False when the tween ended on the way.
    bool Begin(uint32_t slot);
    // Moves the tween to the end of its last loop and completes it.
    void Finish(uint32_t slot);
    void Apply(TweenData& d, float progress);
    void Apply(TweenData& d, Object* target, float progress);
    void End(uint32_t slot);
    void EndSilently(uint32_t slot);
    void Stopped(uint32_t slot, const char* why);  // logs a failure and ends the tween
    void RunCallback(uint32_t slot, std::function<void()> TweenExtra::*which, bool once);
    void Sweep();
    template <class Match> int KillWhere(Match match, bool complete);

    uint32_t serial_;
    // An ended tween's handle resolves to nothing at once; its slot stays taken (and in order_) until
    // the sweep after the outermost step or kill, so callbacks running meanwhile find it in place.
    SlotPool<TweenData> slots_;
    std::vector<uint32_t> order_;  // taken slots in the order they were made
    size_t ended_ = 0;             // ended slots still in order_
    int depth_ = 0;
};

} // namespace gm
