/*
 * Steps a scene's tweens in creation order: each waits out its delay, reads its start values, then
 * writes an eased mix of start and end to its transform or setter. Ending a tween only marks its
 * slot; the slot is freed when the outermost step or kill unwinds, so walks and callbacks in
 * progress keep valid slots. Handles hold a manager's serial, which a shared registry maps back to
 * the live manager. Callbacks may make, kill or destroy things, so code that carries on after one
 * checks the tween's state again.
 */
#include "engine/tween/internal/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/ShakePath.h"

namespace gm {
namespace {

// Frame times add up with rounding error; a tween this close to its end has reached it.
constexpr float kTimeSlack = 1e-4f;

// Serials count up from 1, leaving 0 for a handle without a manager. A destroyed manager's serial
// is not handed to the next one, so its old handles find nothing.
struct Registry {
    std::vector<std::pair<uint32_t, TweenManager*>> managers;
    uint32_t next = 1;
};

Registry& Reg() {
    static Registry r;
    return r;
}

// The Quat constructor takes w first, while Vec4 keeps it last.
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 Xyz(const Vec4& v) { return {v.x, v.y, v.z}; }

// The transform kinds always target a live game object (Tweens.cpp makes them so; the step checks it).
Transform& TransformOf(Object* target) { return static_cast<GameObject*>(target)->transform(); }
Transform& TransformOf(const TweenData& d) { return TransformOf(Object::Resolve(d.target)); }

Vec3 GetPosition(const Transform& t, TweenSpace s) { return s == TweenSpace::World ? t.position() : t.localPosition(); }
void SetPosition(Transform& t, TweenSpace s, const Vec3& p) {
    if (s == TweenSpace::World) {
        t.SetPosition(p);
    } else {
        t.SetLocalPosition(p);
    }
}
Quat GetRotation(const Transform& t, TweenSpace s) { return s == TweenSpace::World ? t.rotation() : t.localRotation(); }
void SetRotation(Transform& t, TweenSpace s, const Quat& q) {
    if (s == TweenSpace::World) {
        t.SetRotation(q);
    } else {
        t.SetLocalRotation(q);
    }
}
Vec3 GetEuler(const Transform& t, TweenSpace s) { return s == TweenSpace::World ? t.eulerAngles() : t.localEulerAngles(); }

// Stores the short-way turn from q0 to q1: the start in from, axis and angle (radians) in to.
void SetTurn(TweenData& d, const Quat& q0, const Quat& q1) {
    // delta is the turn applied on the left of q0 to reach q1, so Turned must multiply on the left
    // too.
    Quat delta = glm::normalize(q1 * glm::inverse(q0));
    // q and -q are the same rotation; a w of at least 0 keeps the turn within 180 degrees. A 270
    // degree turn has w = cos 135 = -0.71, and negated it becomes 90 degrees the other way.
    if (delta.w < 0) delta = -delta;
    Vec3 v(delta.x, delta.y, delta.z);
    float s = glm::length(v);
    float angle = 2 * std::atan2(s, delta.w);
    // A turn this small has no usable axis; any unit axis will do, since the angle is almost zero.
    Vec3 axis = s > 1e-7f ? v / s : Vec3(0, 1, 0);
    d.from = FromQuat(q0);
    d.to = Vec4(axis, angle);
}

Quat Turned(const TweenData& d, float p) {
    return glm::angleAxis(d.to.w * p, Xyz(d.to)) * ToQuat(d.from);
}

// Loops count from 0, so a yoyo runs forwards on even counts and backwards on odd ones.
bool Backwards(const TweenData& d) { return d.loopType == LoopType::Yoyo && (d.loopsDone & 1); }

float Progress(const TweenData& d) {
    // A tween without duration is at its end at once, which also avoids dividing by zero.
    float raw = d.duration > 0 ? std::clamp(d.elapsed / d.duration, 0.0f, 1.0f) : 1.0f;
    // The way back feeds the ease 1 - raw, so it retraces the same curve: a quarter into a
    // backward loop gives the value at 0.75.
    return Evaluate(d.ease, Backwards(d) ? 1 - raw : raw);
}

// Incremental loops: every loop starts where the last one ended.
void Shift(TweenData& d, int32_t loops) {
    // Example: a tween from 2 to 5 shifted by 2 loops runs from 8 to 11.
    const float n = static_cast<float>(loops);
    switch (d.kind) {
    case TweenKind::Rotate:
    case TweenKind::LookAt:
        // Only the start turns; to holds an axis and angle, which are the same for every loop.
        d.from = FromQuat(glm::normalize(glm::angleAxis(d.to.w * n, Xyz(d.to)) * ToQuat(d.from)));
        break;
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation:
    case TweenKind::Call:
        // For shakes from is the offset already applied, so shifting it would spoil the next
        // step's subtraction.
        break;
    default: {
        Vec4 change = d.to - d.from;
        d.from += change * n;
        d.to += change * n;
    }
    }
}

// Must run just once per tween, with the target alive: it adds the start to relative ends and, for
// the short-way rotations, replaces to with an axis and angle.
void Capture(TweenData& d) {
    switch (d.kind) {
    case TweenKind::Move: {
        d.from = Vec4(GetPosition(TransformOf(d), d.space), 0);
        if (d.relative) d.to += d.from;
        break;
    }
    case TweenKind::MoveAxis: {
        // The single coordinate is kept in x, whichever axis the tween moves.
        d.from.x = GetPosition(TransformOf(d), d.space)[d.axis];
        if (d.relative) d.to.x += d.from.x;
        break;
    }
    case TweenKind::Scale: {
        d.from = Vec4(TransformOf(d).localScale(), 0);
        if (d.relative) d.to += d.from;
        break;
    }
    case TweenKind::Rotate: {
        Transform& t = TransformOf(d);
        Vec3 end = Xyz(d.to);
        if (d.relative) end += GetEuler(t, d.space);
        SetTurn(d, GetRotation(t, d.space), math::Euler(end));
        break;
    }
    case TweenKind::RotateEuler: {
        d.from = Vec4(GetEuler(TransformOf(d), d.space), 0);
        if (d.relative) d.to += d.from;
        break;
    }
    case TweenKind::LookAt: {
        Transform& t = TransformOf(d);
        Quat q0 = t.rotation();
        Vec3 dir = Xyz(d.to) - t.position();
        // A point at the object's own position gives no direction, so the tween keeps the current
        // rotation.
        SetTurn(d, q0, glm::length(dir) < math::Epsilon ? q0 : math::LookRotation(dir, d.Extra().up));
        break;
    }
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation: {
        TweenExtra& x = d.Extra();
        x.path = MakeShakePath({d.duration, Xyz(d.to), x.vibrato, x.randomness, x.snapping, x.fadeOut});
        // No offset has been applied yet.
        d.from = Vec4(0);
        break;
    }
    case TweenKind::Value: {
        d.from = d.extra->get();
        if (d.relative) d.to += d.from;
        break;
    }
    case TweenKind::Call: break;
    }
}

} // namespace

// Counts nested steps and kills, and sweeps only when the outermost ends. A kill from a callback
// inside Step takes the depth from 1 to 2 and back, so Step's indexes into order_ stay good.
class TweenManager::Depth {
public:
    explicit Depth(TweenManager& m) : m_(m) { ++m_.depth_; }
    ~Depth() {
        if (--m_.depth_ == 0) m_.Sweep();
    }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    TweenManager& m_;
};

TweenManager::TweenManager(Scene&) : serial_(Reg().next++) {
    Reg().managers.emplace_back(serial_, this);
}

TweenManager::~TweenManager() {
    std::erase_if(Reg().managers, [this](const auto& e) { return e.second == this; });
}

TweenManager* TweenManager::FromSerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (auto& [s, m] : Reg().managers)
        if (s == serial) return m;
    return nullptr;
}

// Run state is reset whatever the caller filled in; start values are left for Begin to read.
Tween TweenManager::Add(TweenData data) {
    data.state = TweenState::Waiting;
    data.loopsDone = 0;
    data.elapsed = 0;
    const ObjectId id = slots_.Add(std::move(data));
    order_.push_back(id.index);
    return Tween(serial_, id);
}

// Gives null for another manager's handle and for an ended tween, even while its slot still waits
// for the sweep.
TweenData* TweenManager::Resolve(const Tween& tween) {
    if (tween.manager_ != serial_) return nullptr;
    TweenData* d = slots_.Get(tween.id_);
    return d && d->state != TweenState::Ended ? d : nullptr;
}

size_t TweenManager::ActiveCount() const { return slots_.size() - ended_; }

void TweenManager::RunPhase(ScenePhase phase) {
    if (phase == ScenePhase::Tweens) Step(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    Depth depth(*this);
    // Tweens made by callbacks during this walk are appended and wait for the next frame.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = order_[i];
        // A callback earlier in this walk may have ended it.
        if (slots_.At(slot).state == TweenState::Ended) continue;
        // Caught per tween, so one that throws is stopped and the rest still step.
        try {
            StepOne(slot, slots_.At(slot).unscaled ? unscaledDeltaTime : deltaTime);
        } catch (const std::exception& e) {
            Stopped(slot, e.what());
        } catch (...) {
            Stopped(slot, "unknown error");
        }
    }
}

void TweenManager::Stopped(uint32_t slot, const char* why) {
    Log::Errorf("A tween failed and was stopped: {}", why);
    // A throw from onComplete arrives after the tween has ended, so there is nothing left to end.
    if (slots_.At(slot).state != TweenState::Ended) EndSilently(slot);
}

bool TweenManager::Alive(const TweenData& d) const {
    // Generation 0 means no target or link was set, which counts as alive.
    return (d.target.generation == 0 || Object::Resolve(d.target)) &&
           (d.link.generation == 0 || Object::Resolve(d.link));
}

void TweenManager::StepOne(uint32_t slot, float dt) {
    TweenData* d = &slots_.At(slot);
    Object* target = d->target.generation ? Object::Resolve(d->target) : nullptr;
    if ((d->target.generation && !target) || (d->link.generation && !Object::Resolve(d->link))) {
        EndSilently(slot);
        return;
    }
    if (d->state == TweenState::Waiting) {
        d->delay -= dt;
        if (d->delay > kTimeSlack) return;
        // Time beyond the delay goes into the first loop: 0.05 s of delay left and a 0.08 s frame
        // start the tween 0.03 s in.
        dt = std::max(0.0f, -d->delay);
        d->delay = 0;
        if (!Begin(slot)) return;
        // onStart may have added tweens to the pool, so the pointer is fetched again. Begin has
        // also confirmed that target still lives.
        d = &slots_.At(slot);
    }
    d->elapsed += dt;
    if (d->duration <= 0) {
        // An endless tween without duration never finishes; it falls through and applies its end
        // value each step.
        if (d->loops >= 0) return Finish(slot);
    } else if (d->elapsed >= d->duration - kTimeSlack) {
        // A long frame can pass several loops: 1.2 s elapsed at 0.5 s a loop is 2 loops, with 0.2
        // s left over. The minimum of 1 covers a quotient that rounds to just under 1.
        const auto passed = static_cast<int32_t>(std::max(1.0f, std::floor((d->elapsed + kTimeSlack) / d->duration)));
        if (d->loops >= 0 && d->loopsDone + passed >= d->loops) return Finish(slot);
        // Keep the loop count's parity (it picks the yoyo direction) while it grows without end.
        d->loopsDone = (d->loopsDone + passed) & 0x3fffffff;
        // The slack can count a loop slightly early, which would leave a negative remainder.
        d->elapsed = std::max(0.0f, d->elapsed - static_cast<float>(passed) * d->duration);
        if (d->loopType == LoopType::Incremental) Shift(*d, passed);
    }
    Apply(*d, target, Progress(*d));
    if (d->extra) RunCallback(slot, &TweenExtra::onUpdate, false);
}

bool TweenManager::Begin(uint32_t slot) {
    TweenData& d = slots_.At(slot);
    d.state = TweenState::Running;
    Capture(d);
    RunCallback(slot, &TweenExtra::onStart, true);
    // onStart may have killed this very tween, or destroyed its target or link, which the next
    // test catches.
    if (slots_.At(slot).state == TweenState::Ended) return false;
    if (!Alive(slots_.At(slot))) {
        EndSilently(slot);
        return false;
    }
    return true;
}

void TweenManager::Finish(uint32_t slot) {
    TweenData& d = slots_.At(slot);
    if (d.loops >= 0) {
        // Skipped loops still add their change: 3 loops from 0 to 1, finished during the first,
        // shift by 2 and end at 3. An endless tween finishes at the end of its current loop
        // instead.
        if (d.loopType == LoopType::Incremental && d.loops - d.loopsDone > 1) Shift(d, d.loops - d.loopsDone - 1);
        d.loopsDone = std::max(0, d.loops - 1);  // the last loop, whose direction the end follows
    }
    // Bypasses the ease, so the end value is exact. A yoyo of 2 loops ends on a backward one,
    // hence at its start.
    Apply(d, Backwards(d) ? 0.0f : 1.0f);
    if (d.loops >= 0) d.loopsDone = d.loops;
    RunCallback(slot, &TweenExtra::onUpdate, false);
    // An onUpdate that kills the tween also cancels onComplete.
    if (slots_.At(slot).state == TweenState::Ended) return;
    // Ended before onComplete runs, so the tween's own handle is already dead there and killing it
    // does nothing.
    End(slot);
    RunCallback(slot, &TweenExtra::onComplete, true);
}

void TweenManager::Apply(TweenData& d, float p) { Apply(d, Object::Resolve(d.target), p); }

void TweenManager::Apply(TweenData& d, Object* target, float p) {
    switch (d.kind) {
    case TweenKind::Move:
        SetPosition(TransformOf(target), d.space, glm::mix(Xyz(d.from), Xyz(d.to), p));
        break;
    case TweenKind::MoveAxis: {
        Transform& t = TransformOf(target);
        // Read afresh each step, so changes others make to the other two coordinates are kept.
        Vec3 v = GetPosition(t, d.space);
        v[d.axis] = glm::mix(d.from.x, d.to.x, p);
        SetPosition(t, d.space, v);
        break;
    }
    case TweenKind::Scale:
        TransformOf(target).SetLocalScale(glm::mix(Xyz(d.from), Xyz(d.to), p));
        break;
    case TweenKind::Rotate:
    case TweenKind::LookAt:
        SetRotation(TransformOf(target), d.kind == TweenKind::LookAt ? TweenSpace::World : d.space, Turned(d, p));
        break;
    case TweenKind::RotateEuler:
        // Mixing the angles themselves lets 0 to 360 make a full turn, which the short way would
        // reduce to none.
        SetRotation(TransformOf(target), d.space, math::Euler(glm::mix(Xyz(d.from), Xyz(d.to), p)));
        break;
    case TweenKind::ShakePosition: {
        // Shakes move by the change of their offset, so they add up with each other and with
        // whatever else moves the object.
        Transform& t = TransformOf(target);
        Vec3 offset = SampleShakePath(d.extra->path, p);
        t.SetLocalPosition(t.localPosition() - Xyz(d.from) + offset);
        // Remembered for the next step: going from offset 0.1 to 0.3 moves the object by 0.2.
        d.from = Vec4(offset, 0);
        break;
    }
    case TweenKind::ShakeRotation: {
        Transform& t = TransformOf(target);
        Vec3 offset = SampleShakePath(d.extra->path, p);
        t.SetLocalRotation(t.localRotation() * glm::inverse(math::Euler(Xyz(d.from))) * math::Euler(offset));
        d.from = Vec4(offset, 0);
        break;
    }
    case TweenKind::Value:
        d.extra->set(glm::mix(d.from, d.to, p));
        break;
    case TweenKind::Call: break;
    }
}

void TweenManager::End(uint32_t slot) {
    TweenData& d = slots_.At(slot);
    // Counting a slot twice would throw off ActiveCount, which subtracts ended_ from the slots
    // taken.
    if (d.state == TweenState::Ended) return;
    d.state = TweenState::Ended;
    ++ended_;
}

void TweenManager::EndSilently(uint32_t slot) {
    TweenData& d = slots_.At(slot);
    // A shake stopped half-way would leave its object off its rest position for good.
    if (d.state == TweenState::Running && (d.kind == TweenKind::ShakePosition || d.kind == TweenKind::ShakeRotation) &&
        Alive(d)) {
        // A failure here is dropped so that End below still runs.
        try {
            Apply(d, 1.0f);
        } catch (...) {
        }
    }
    End(slot);
}

void TweenManager::RunCallback(uint32_t slot, std::function<void()> TweenExtra::*which, bool once) {
    TweenData& d = slots_.At(slot);
    // Nothing runs once the target or link is gone, since the callback may use either.
    if (!d.extra || !(d.extra.get()->*which) || !Alive(d)) return;
    // The callback is the linked component's code: tweens it makes with callbacks link to it too.
    Component::RunningScope running(d.link);
    if (once) {
        // Moved out and cleared first, so it cannot run a second time, even if it throws or
        // re-enters the manager.
        std::function<void()> fn = std::move(d.extra.get()->*which);
        d.extra.get()->*which = nullptr;
        fn();
    } else {
        // The extra block stays put until the sweep, even if the callback adds tweens or kills this one.
        TweenExtra* x = d.extra.get();
        (x->*which)();
    }
}

void TweenManager::Kill(const Tween& tween, bool complete) {
    if (!Resolve(tween)) return;
    Depth depth(*this);
    const uint32_t slot = tween.id_.index;
    try {
        // With a dead target or link even a completing kill runs no callbacks.
        if (!Alive(slots_.At(slot))) {
            EndSilently(slot);
        } else if (!complete) {
            EndSilently(slot);
        } else {
            // Completing a tween that still waits skips the delay but reads its start values and
            // runs onStart first.
            if (slots_.At(slot).state == TweenState::Waiting) {
                slots_.At(slot).delay = 0;
                if (!Begin(slot)) return;
            }
            Finish(slot);
        }
    } catch (const std::exception& e) {
        Stopped(slot, e.what());
    } catch (...) {
        Stopped(slot, "unknown error");
    }
}

// Holds its own Depth across the loop; otherwise each Kill would sweep on return and shift order_
// under the index. Tweens made by callbacks meanwhile lie beyond count and are spared.
template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    Depth depth(*this);
    int killed = 0;
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = order_[i];
        TweenData& d = slots_.At(slot);
        if (d.state == TweenState::Ended || !match(d)) continue;
        ++killed;
        Kill(Tween(serial_, slots_.KeyAt(slot)), complete);
    }
    return killed;
}

int TweenManager::KillTweens(const Object& target, bool complete) {
    const ObjectId id = target.Handle();
    return KillWhere([id](const TweenData& d) { return d.target == id || d.owner == id || d.link == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const TweenData&) { return true; }, complete);
}

void TweenManager::Sweep() {
    if (ended_ == 0) return;
    // Erasing keeps the survivors in creation order. The state is read before Remove gives up the
    // slot.
    std::erase_if(order_, [this](uint32_t s) {
        if (slots_.At(s).state != TweenState::Ended) return false;
        slots_.Remove(slots_.KeyAt(s));
        return true;
    });
    ended_ = 0;
}

} // namespace gm
