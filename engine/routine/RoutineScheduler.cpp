#include "engine/routine/internal/RoutineScheduler.h"

#include "engine/routine/Behaviour.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

namespace gm {
namespace {
// Float game time accumulates rounding error; a wait that is due within this margin is due.
constexpr float kTimeSlack = 1e-4f;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed after the table is emptied: their locals' destructors may call back in.
    std::vector<Routine::Handle> frames;
    routines_.ForEach([&](ObjectId id, Entry& e) {
        if (e.task.root) frames.push_back(e.task.root);
        routines_.Remove(id);
    });
    byObject_.clear();
    for (auto h : frames) h.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine&& routine) {
    if (routine.done()) return {};
    GameObject* object = owner.gameObject();
    if (!object || !object->activeInHierarchy() || object->isDestroying()) {
        Log::Warningf("StartCoroutine on an inactive object ({}): the routine does not run",
                      object ? object->name : TypeName(typeid(owner)));
        return {};
    }
    const ObjectId id = routines_.Add(Entry{});
    Entry& e = *routines_.Get(id);
    e.task.root = routine.release();
    e.task.leaf = e.task.root;
    e.task.root.promise().task = &e.task;
    e.owner = owner.Handle();
    e.ownerObject = object->Handle();
    byObject_[e.ownerObject].push_back(id);
    // Like a call: the routine runs at once up to its first wait.
    Resume(id);
    return RoutineHandle{id};
}

// Resume and Settle are given live routines only.
void RoutineScheduler::Resume(ObjectId id) {
    Entry& e = routines_.At(id.index);
    RoutineTask& t = e.task;
    e.waitSeq = 0;
    t.wait = WaitKind::None;
    if (t.until) t.until = nullptr;
    if (t.signal) t.signal.reset();
    t.running = true;
    {
        Component::RunningScope running(e.owner);
        t.leaf.resume();
    }
    t.running = false;
    Settle(id);
}

// Files a routine that has just suspended under the queue of what it now waits for.
void RoutineScheduler::Settle(ObjectId id) {
    Entry& e = routines_.At(id.index);
    RoutineTask& t = e.task;
    if (t.done || t.stopped) {
        Free(id);
        return;
    }
    e.waitSeq = nextWaitSeq_++;
    e.waitFrame = Time::frameCount();
    const Ticket ticket{id, e.waitSeq};
    switch (t.wait) {
    case WaitKind::Seconds: InsertTimed(Timed{t.wakeTime, ticket}); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(ticket); break;
    default: polled_.push_back(ticket); break;
    }
}

void RoutineScheduler::InsertTimed(const Timed& item) {
    const long long slot = std::max(SlotOf(item.wakeTime), cursor_);
    if (slot - cursor_ < kWheelSlots) {
        wheel_[slot % kWheelSlots].push_back(item);
    } else {
        far_.push(item);
    }
}

void RoutineScheduler::Kill(ObjectId id) {
    Entry* e = routines_.Get(id);
    if (!e) return;
    e->task.stopped = true;
    // A routine that is running right now (it stopped itself or its owner) is freed when it suspends.
    if (!e->task.running) Free(id);
}

void RoutineScheduler::Free(ObjectId id) {
    Entry& e = *routines_.Get(id);
    Routine::Handle frame = e.task.root;
    if (auto it = byObject_.find(e.ownerObject); it != byObject_.end()) {
        auto& ids = it->second;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        if (ids.empty()) byObject_.erase(it);
    }
    routines_.Remove(id);
    // Last, since destroying the frame runs its locals' destructors, which may call back in.
    if (frame) frame.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) { Kill(handle.id); }

void RoutineScheduler::StopAll(const Component& owner) {
    GameObject* object = owner.gameObject();
    if (!object) return;
    auto it = byObject_.find(object->Handle());
    if (it == byObject_.end()) return;
    const std::vector<ObjectId> ids = it->second;  // Kill edits the list
    for (ObjectId id : ids)
        if (const Entry* e = routines_.Get(id); e && e->owner == owner.Handle()) Kill(id);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = routines_.Get(handle.id);
    return e && !e->task.done && !e->task.stopped;
}

void RoutineScheduler::RunPhase(ScenePhase phase) {
    if (phase == ScenePhase::AfterUpdate) {
        RunDue();
    } else if (phase == ScenePhase::EndOfFrame) {
        RunEndOfFrame();
    }
}

void RoutineScheduler::RunDue() {
    const long long frame = Time::frameCount();
    RunTimed(frame, Time::time());
    RunPolled(frame);
}

void RoutineScheduler::RunTimed(long long frame, float now) {
    const float dueBy = now + kTimeSlack;
    const long long first = cursor_;
    const long long last = SlotOf(dueBy);
    // Waits begun while this runs land at or after the last bucket, never in one already passed.
    cursor_ = std::max(cursor_, last);
    // After a long frame, waits from beyond the wheel may be due already.
    while (!far_.empty() && far_.top().wakeTime <= dueBy) {
        wheel_[first % kWheelSlots].push_back(far_.top());
        far_.pop();
    }
    deferred_.clear();
    // Every wheel entry lies within one turn of the first bucket, so one turn at most covers them all.
    const long long end = std::min(last, first + kWheelSlots - 1);
    for (long long s = first; s <= end; ++s) {
        timedBatch_.clear();
        timedBatch_.swap(wheel_[s % kWheelSlots]);
        for (const Timed& item : timedBatch_) {
            const Entry* e = Waiting(item.ticket);
            if (!e) continue;
            // Not yet due (the last bucket is shared with later times), or begun this frame (a zero wait).
            if (item.wakeTime > dueBy || e->waitFrame >= frame) {
                deferred_.push_back(item);
                continue;
            }
            if (OwnerGone(*e)) {
                Kill(item.ticket.id);
                continue;
            }
            Resume(item.ticket.id);
        }
        // The batch's storage goes back to its bucket unless the bucket gained entries meanwhile.
        timedBatch_.clear();
        auto& bucket = wheel_[s % kWheelSlots];
        if (bucket.empty()) bucket.swap(timedBatch_);
    }
    for (const Timed& d : deferred_) InsertTimed(d);
    // Bring waits from beyond the wheel in as the wheel reaches them.
    while (!far_.empty() && SlotOf(far_.top().wakeTime) - cursor_ < kWheelSlots) {
        Timed item = far_.top();
        far_.pop();
        if (Valid(item.ticket)) InsertTimed(item);
    }
}

void RoutineScheduler::RunPolled(long long frame) {
    // Routines that begin a wait during this pass are looked at next frame.
    batch_.clear();
    batch_.swap(polled_);
    keep_.clear();
    for (const Ticket& k : batch_) {
        Entry* e = Waiting(k);
        if (!e) continue;
        if (OwnerGone(*e)) {
            Kill(k.id);
            continue;
        }
        RoutineTask& t = e->task;
        const bool nextFrame = frame > e->waitFrame;
        bool due = false;
        switch (t.wait) {
        case WaitKind::NextFrame: due = nextFrame; break;
        case WaitKind::RealSeconds: due = Time::unscaledTime() >= t.realWakeTime - kTimeSlack; break;
        case WaitKind::Signal: due = !t.signal || t.signal->fired; break;
        case WaitKind::Until:
            if (nextFrame) {
                try {
                    due = !t.until || t.until();
                } catch (const std::exception& ex) {
                    Log::Errorf("WaitUntil condition failed: {}", ex.what());
                    Kill(k.id);
                    continue;
                } catch (...) {
                    Log::Error("WaitUntil condition failed with an unknown error");
                    Kill(k.id);
                    continue;
                }
                // The condition may have switched its own owner off.
                if (due && (!Valid(k) || OwnerGone(*Waiting(k)))) {
                    if (Valid(k)) Kill(k.id);
                    continue;
                }
            }
            break;
        default: due = true; break;  // nothing of ours to wait for (a foreign awaitable): go on
        }
        if (due) {
            Resume(k.id);
        } else {
            keep_.push_back(k);
        }
    }
    keep_.insert(keep_.end(), polled_.begin(), polled_.end());
    polled_.swap(keep_);
    keep_.clear();
    batch_.clear();
}

void RoutineScheduler::RunEndOfFrame() {
    batch_.clear();
    batch_.swap(endOfFrame_);
    for (const Ticket& k : batch_) {
        const Entry* e = Waiting(k);
        if (!e) continue;
        if (OwnerGone(*e)) {
            Kill(k.id);
            continue;
        }
        Resume(k.id);
    }
    batch_.clear();
}

void RoutineScheduler::OnObjectDeactivated(GameObject& object) {
    auto it = byObject_.find(object.Handle());
    if (it == byObject_.end()) return;
    const std::vector<ObjectId> ids = it->second;
    for (ObjectId id : ids) Kill(id);
}

void RoutineScheduler::OnComponentDestroyed(Component& component) { StopAll(component); }

RoutineHandle Behaviour::StartCoroutine(Routine&& routine) {
    if (!gameObject()) {
        Log::Warningf("StartCoroutine on {}, which belongs to no object: the routine does not run",
                      TypeName(typeid(*this)));
        return {};
    }
    return scene().Service<RoutineScheduler>().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (!handle || !gameObject()) return;
    if (auto* s = scene().FindService<RoutineScheduler>()) s->Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (!gameObject()) return;
    if (auto* s = scene().FindService<RoutineScheduler>()) s->StopAll(*this);
}

} // namespace gm
