/*
 * Runs a state machine described by a shared AnimatorController: it keeps the current state, the
 * one being blended to, and a value for each parameter. Game code sets parameters or asks for a
 * state by name; Step then advances the clocks, finishes a blend that is due, lets at most one
 * transition start, and raises the events passed on the way. State times count in passes, so 1 is
 * one full run whatever its length in seconds. Rebind ties the parameter values to the controller
 * and must follow each change of it, because both are indexed alike.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/internal/AnimatorService.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gm {

GM_REGISTER_COMPONENT(Animator)

namespace {

// A state far shorter than a frame would otherwise raise its events thousands of times in one step.
constexpr int kMaxPassesPerStep = 100;
// In passes, not seconds. Entering at 0 puts the event cursor at -0.00001, so an event at 0 lies
// after it and is raised.
constexpr float kEntryEpsilon = 1e-5f;

const char* TypeWord(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

} // namespace

// The key decides what counts as the same warning; its prefix keeps a state and a parameter of one
// name apart. Rebind empties the set, so warnings can appear again after a controller change.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second) Log::Warningf("Animator on \"{}\": {}", gameObject() ? gameObject()->name : "", message);
}

const AnimatorController* Animator::Controller() const {
    const AnimatorController* c = controller_.get();
    if (!c) WarnOnce("#controller", "no animation controller");
    return c;
}

int Animator::StateIndex(std::string_view name) const {
    const AnimatorController* c = Controller();
    if (!c) return -1;
    int i = c->FindState(name);
    if (i < 0) WarnOnce("state:" + std::string(name), "no state \"" + std::string(name) + "\" in " + c->path);
    return i;
}

// Gives -1 for a missing controller, an unknown name or a wrong type, which setters treat as
// nothing to do and getters as zero or false. orTrigger lets a bool read accept a trigger as well.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool orTrigger) const {
    const AnimatorController* c = Controller();
    if (!c) return -1;
    int i = c->FindParameter(name);
    if (i < 0) {
        WarnOnce("param:" + std::string(name), "no parameter \"" + std::string(name) + "\" in " + c->path);
        return -1;
    }
    const auto actual = c->parameters[i].type;
    if (actual != type && !(orTrigger && actual == AnimatorParameterType::Trigger)) {
        WarnOnce("type:" + std::string(name), fmt::format("parameter \"{}\" is a {}, not a {}", name, TypeWord(actual), TypeWord(type)));
        return -1;
    }
    return i;
}

void Animator::SetRuntimeAnimatorController(AnimatorControllerRef controller) {
    controller_ = std::move(controller);
    Rebind();
}

// Starts afresh: default parameter values, no blend, default state at time 0. values_ is filled in
// the order of the controller's parameters because conditions look both up with one index.
void Animator::Rebind() {
    warned_.clear();
    inTransition_ = false;
    transitionElapsed_ = transitionDuration_ = 0;
    next_ = Playing{};
    values_.clear();
    const AnimatorController* c = controller_.get();
    if (!c) {
        current_ = Playing{};
        return;
    }
    for (const auto& p : c->parameters) values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    Enter(current_, c->defaultState, 0);
}

void Animator::Enter(Playing& p, int state, float time) {
    p.state = state;
    p.time = time;
    // Events right at the entry point are due on the first step.
    p.eventCursor = time - kEntryEpsilon;
}

// Seconds for one pass at the state's own speed: a duration of 2 at speed 0.5 gives 4. Speed 0
// falls back to the plain duration to avoid dividing by zero, and the animator's overall speed is
// not counted.
float Animator::StateLength(int state) const {
    const AnimatorController* c = controller_.get();
    if (!c || state < 0) return 0;
    const AnimatorState& s = c->states[state];
    return s.speed != 0 ? s.duration / std::abs(s.speed) : s.duration;
}

// A final state refuses every other target but may be entered again itself. During a blend the
// target state decides, since that is where the animator will end up.
bool Animator::HeldFrom(int state) const {
    const int heading = inTransition_ ? next_.state : current_.state;
    return heading >= 0 && heading != state && controller_->states[heading].final;
}

// A NaN time means no particular time: a state already playing without a blend carries on instead
// of restarting. A real time always cuts to that point, with negative values raised to 0.
void Animator::Play(std::string_view state, float normalizedTime) {
    const int i = StateIndex(state);
    if (i < 0 || HeldFrom(i)) return;
    if (std::isnan(normalizedTime)) {
        if (!inTransition_ && current_.state == i) return;
        normalizedTime = 0;
    }
    inTransition_ = false;
    next_ = Playing{};
    Enter(current_, i, std::max(0.0f, normalizedTime));
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, float normalizedTimeOffset) {
    const float length = StateLength(current_.state);
    CrossFadeInFixedTime(state, normalizedTransitionDuration * (length > 0 ? length : 1), normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float transitionSeconds, float normalizedTimeOffset) {
    const int i = StateIndex(state);
    if (i < 0) return;
    // Asking again for the state already playing or being blended to does nothing, so callers can
    // repeat the request each frame without restarting the blend.
    if (inTransition_ ? next_.state == i : current_.state == i) return;
    StartTransition(i, transitionSeconds, normalizedTimeOffset);
}

void Animator::StartTransition(int to, float seconds, float offset) {
    if (HeldFrom(to)) return;
    offset = std::clamp(std::isnan(offset) ? 0.0f : offset, 0.0f, 1.0f);
    // Zero, negative and NaN durations all land here and switch at once, which keeps
    // transitionDuration_ above 0 during a blend.
    if (!(seconds > 0)) {
        inTransition_ = false;
        next_ = Playing{};
        Enter(current_, to, offset);
        return;
    }
    // A blend that interrupts another starts from the state it was blending to.
    if (inTransition_) current_ = next_;
    // Has to come after the copy above, because Enter overwrites next_.
    Enter(next_, to, offset);
    inTransition_ = true;
    transitionElapsed_ = 0;
    transitionDuration_ = seconds;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) values_[i].f = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) values_[i].b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0) values_[i].i = value;
}
// A trigger lives in the bool slot and stays set until a transition uses it, ResetTrigger clears
// it or Rebind restores the defaults.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[i].b;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    const AnimatorController* c = controller_.get();
    if (!c || p.state < 0) return info;
    const AnimatorState& s = c->states[p.state];
    info.name = s.name;
    info.tag = s.tag;
    // Not wrapped: 2.25 means a quarter of the way through the third pass.
    info.normalizedTime = p.time;
    info.length = StateLength(p.state);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return Info(current_); }

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const { return inTransition_ ? Info(next_) : AnimatorStateInfo{}; }

float Animator::transitionWeight() const {
    if (!inTransition_ || transitionDuration_ <= 0) return 0;
    return math::Clamp01(transitionElapsed_ / transitionDuration_);
}

// Moves one state's clock, collects the events passed since the cursor and returns the time before
// the move, which exit times are checked against. A step of 0.1 s at state speed 2 and duration
// 0.5 adds 0.4 passes. The duration must not be 0.
float Animator::Advance(Playing& p, float dt, std::vector<const AnimatorEvent*>& due) {
    const AnimatorState& s = controller_->states[p.state];
    const float before = p.time;
    // Negative speeds hold the state where it is: nothing here plays backwards.
    p.time += std::max(0.0f, dt * speed * s.speed) / s.duration;
    for (const AnimatorEvent& e : s.events) {
        // k is the first pass whose event lies after the cursor. For an event at 0.25 with the
        // cursor at 1.5, floor(1.25) + 1 gives 2, so it is due at 2.25.
        if (s.loop) {
            // Once for every pass over the event's time: at e.time + k for whole k.
            float k = std::max(0.0f, std::floor(p.eventCursor - e.time) + 1);
            for (int n = 0; e.time + k <= p.time && n < kMaxPassesPerStep; k += 1, ++n) due.push_back(&e);
        } else if (e.time > p.eventCursor && e.time <= p.time) {
            due.push_back(&e);
        }
    }
    // Also moves past passes cut off by the limit, so those events are dropped rather than raised
    // in a later step.
    p.eventCursor = p.time;
    return before;
}

// All conditions must hold, and an empty list holds at once, which lets a transition depend on its
// exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const auto type = controller_->parameters[c.parameter].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: holds = v.b; break;
        case AnimatorConditionMode::IfNot: holds = !v.b; break;
        case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
        case AnimatorConditionMode::Less: holds = number < c.threshold; break;
        // The threshold is a float, so it is rounded first: 2.9999 compares as 3.
        case AnimatorConditionMode::Equals: holds = v.i == static_cast<int>(std::lround(c.threshold)); break;
        case AnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, float before, float after) const {
    const AnimatorState& s = controller_->states[current_.state];
    // An exit time of 1 or more counts from entry, so in a loop 1.5 is reached midway through the
    // second pass and stays reached.
    if (!s.loop || t.exitTime >= 1) return after >= t.exitTime;
    // A looping state leaves at the exit point of whichever pass it is in.
    return after >= t.exitTime && std::floor(after - t.exitTime) > std::floor(before - t.exitTime);
}

// Transitions from any state come first, and they alone can interrupt a blend. Within each group
// the first match in the controller's order wins.
void Animator::EvaluateTransitions(float before) {
    const AnimatorController& c = *controller_;
    const int heading = inTransition_ ? next_.state : current_.state;
    if (c.states[heading].final) return;
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : c.transitions) {
        if (t.from != AnimatorTransition::kAny) continue;
        // Without this a condition that stays true would restart the state on every step.
        if (t.to == heading && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen && !inTransition_) {
        for (const AnimatorTransition& t : c.transitions) {
            if (t.from != current_.state) continue;
            if (t.hasExitTime && !ExitTimeReached(t, before, current_.time)) continue;
            if (ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return;
    // Only the chosen transition's triggers are used up. The final check above means
    // StartTransition cannot refuse the move after they are cleared.
    for (const AnimatorCondition& cond : chosen->conditions)
        if (c.parameters[cond.parameter].type == AnimatorParameterType::Trigger) values_[cond.parameter].b = false;
    StartTransition(chosen->to, chosen->duration, chosen->offset);
}

// Transitions are settled before events are raised, so handlers see the state the animator has
// moved to, and an event passed by the outgoing state still arrives.
void Animator::Step(float dt) {
    if (!controller_ || current_.state < 0 || !(dt >= 0)) return;
    // Handlers may swap the controller or destroy the node; keep the events' controller alive and
    // stop raising them once this animator is gone or switched off.
    const AnimatorControllerRef playing = controller_;
    std::vector<const AnimatorEvent*> due;
    float before = Advance(current_, dt, due);
    if (inTransition_) {
        const float nextBefore = Advance(next_, dt, due);
        // The blend clock follows the animator's speed but not the speeds of the two states.
        transitionElapsed_ += std::max(0.0f, dt * speed);
        if (transitionElapsed_ >= transitionDuration_) {
            // The finished blend makes the target current, so exit times must be compared with
            // that state's earlier time, not the old one's.
            before = nextBefore;
            current_ = next_;
            next_ = Playing{};
            inTransition_ = false;
        }
    }
    EvaluateTransitions(before);
    if (due.empty()) return;
    Ref<Animator> self(this);
    for (const AnimatorEvent* e : due) {
        Animator* a = self.Get();
        if (!a || !a->isActiveAndEnabled()) return;
        // A false result can also mean that a handler destroyed the node, so self is tested before
        // WarnOnce touches this object.
        if (!AnimationEvents::Send(*gameObject(), e->function, e->args) && self)
            WarnOnce("event:" + e->function, "no component handles the animation event \"" + e->function + "\"");
    }
}

void Animator::OnEnable() {
    if (rebindOnEnable_) Rebind();
    rebindOnEnable_ = false;
    scene().Service<AnimatorService>().Add(*this);
}

void Animator::OnDisable() {
    // Unless the state is to be kept, the reset waits for the next enable, so the last state can
    // still be read while disabled.
    rebindOnEnable_ = !keepAnimatorStateOnDisable;
    scene().Service<AnimatorService>().Remove(*this);
}

void Animator::Describe(Fields& f) {
    f.Field("controller", controller_).Field("speed", speed).Field("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
    // Loaded content may bring another controller, whose parameters need a matching set of values.
    if (f.mode() == Fields::Mode::Read) Rebind();
}

} // namespace gm
