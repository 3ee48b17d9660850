#pragma once
// Plays an animation controller on its node: one state at a time, blending into the next during a
// transition, in game time scaled by speed. The scene's AnimatorService steps every enabled animator
// once a frame after the components' Updates, so parameters set in Update take effect that frame.
// Each step advances the playing states, raises the events their playback passed (through
// AnimationEvents, once per pass of a looping state), then takes the first transition whose conditions
// hold: Any-state transitions first, then the current state's, in file order; a trigger is used up by
// the transition that reads it.
//
// Unknown states and parameters, and calls on an animator without a controller, log once and do
// nothing. Once it is in a final state, or blending to one, it stays there until Rebind (a
// deactivated node coming back, a new controller): Play, cross-fades and transitions to any other
// state do nothing. Play and a cross-fade to the state already playing (or already being blended to) keep it
// going rather than restarting it, so game code may ask for its state every frame.
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"

namespace gm {

class Animator : public Component {
public:
    float speed = 1;
    // Off: deactivating the node resets it to the default state and parameter values, as a pooled
    // object coming back expects.
    bool keepAnimatorStateOnDisable = false;

    const AnimatorControllerRef& runtimeAnimatorController() const { return controller_; }
    // A new controller starts from its default state with its default parameter values.
    void SetRuntimeAnimatorController(AnimatorControllerRef controller);
    bool hasController() const { return static_cast<bool>(controller_); }

    // Straight to the state; with normalizedTime, from that point even when it is playing already.
    void Play(std::string_view state, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    // Blends over a fraction of the current state's length, or over seconds.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(std::string_view state, float transitionSeconds, float normalizedTimeOffset = 0);

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // bools and triggers

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // The state being blended to; empty when no transition runs.
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return inTransition_; }
    // Weight of the next state in the blend, 0..1 (0 when no transition runs).
    float transitionWeight() const;

    // One step of dt seconds of game time (the service calls it every frame; tests may).
    void Step(float dt);
    // Back to the controller's default state and parameter values.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        float time = 0;         // normalised
        float eventCursor = 0;  // events after this time and up to `time` are due
    };

    // The controller, or null after logging once that there is none.
    const AnimatorController* Controller() const;
    int StateIndex(std::string_view name) const;
    // The parameter's index when it exists and is of the type (a bool read also takes a trigger).
    int Parameter(std::string_view name, AnimatorParameterType type, bool orTrigger = false) const;
    void Enter(Playing& p, int state, float time);
    void StartTransition(int to, float seconds, float offset);
    float StateLength(int state) const;
    float Advance(Playing& p, float dt, std::vector<const AnimatorEvent*>& due);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, float before, float after) const;
    void EvaluateTransitions(float before);
    // In, or blending to, a final state other than `state`.
    bool HeldFrom(int state) const;
    AnimatorStateInfo Info(const Playing& p) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    AnimatorControllerRef controller_;
    std::vector<Value> values_;
    Playing current_, next_;
    bool inTransition_ = false;
    float transitionElapsed_ = 0, transitionDuration_ = 0;
    bool rebindOnEnable_ = false;
    mutable std::set<std::string> warned_;
};

} // namespace gm
