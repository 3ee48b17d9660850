#pragma once
// Runs the routines of one scene: due waits resume after the Updates (and at the end of the frame for
// WaitForEndOfFrame); a routine whose owner is deactivated or destroyed is stopped and freed.
//
// Timed waits sit in a wheel of time buckets (1/128 s each, 8 s ahead; later ones in a heap until they
// come near), so a frame costs only the routines that are due. Frame, condition and signal waits are
// polled each frame; end-of-frame waits have their own list. Queue entries name the wait they were made
// for and are dropped lazily once it is over.
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneService.h"
#include "engine/core/internal/SlotPool.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace gm {

class Scene;

class RoutineScheduler : public SceneService {
public:
    explicit RoutineScheduler(Scene&) {}
    ~RoutineScheduler() override;

    RoutineHandle Start(Component& owner, Routine&& routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return routines_.size(); }

    void RunPhase(ScenePhase phase) override;
    void OnObjectDeactivated(GameObject& object) override;
    void OnComponentDestroyed(Component& component) override;

private:
    struct Entry {
        RoutineTask task;  // the routine's promise holds its address
        ObjectId owner;
        ObjectId ownerObject;
        uint64_t waitSeq = 0;     // the wait it is in now (0: running or free); queue entries of others are stale
        long long waitFrame = 0;  // the frame in which that wait began
    };
    struct Ticket {
        ObjectId id;
        uint64_t waitSeq;
    };
    struct Timed {
        float wakeTime;
        Ticket ticket;
        bool operator>(const Timed& o) const {
            return wakeTime != o.wakeTime ? wakeTime > o.wakeTime : ticket.waitSeq > o.ticket.waitSeq;
        }
    };
    static constexpr float kSlotsPerSecond = 128;
    static constexpr long long kWheelSlots = 1024;

    static long long SlotOf(float time) {
        const double x = static_cast<double>(time) * kSlotsPerSecond;
        const auto s = static_cast<long long>(x);
        return x < static_cast<double>(s) ? s - 1 : s;
    }
    // The routine a queue entry was made for, while it still waits in that wait.
    Entry* Waiting(const Ticket& t) {
        Entry* e = routines_.Get(t.id);
        return e && e->waitSeq == t.waitSeq ? e : nullptr;
    }
    bool Valid(const Ticket& t) { return Waiting(t) != nullptr; }
    // The owner is gone: the routine must not run again.
    static bool OwnerGone(const Entry& e) { return Object::Resolve(e.owner) == nullptr; }
    void Resume(ObjectId id);
    void Settle(ObjectId id);
    void InsertTimed(const Timed& item);
    void Kill(ObjectId id);
    void Free(ObjectId id);
    void RunDue();
    void RunTimed(long long frame, float now);
    void RunPolled(long long frame);
    void RunEndOfFrame();

    SlotPool<Entry, ObjectId, true> routines_;  // stable: the promises hold their tasks' addresses
    std::unordered_map<ObjectId, std::vector<ObjectId>> byObject_;  // owner object -> its routines
    std::vector<std::vector<Timed>> wheel_ = std::vector<std::vector<Timed>>(kWheelSlots);
    long long cursor_ = 0;  // the first bucket not yet done with
    std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>> far_;  // beyond the wheel
    std::vector<Ticket> polled_, endOfFrame_;
    std::vector<Ticket> batch_, keep_;  // scratch, kept for their capacity
    std::vector<Timed> timedBatch_, deferred_;
    uint64_t nextWaitSeq_ = 1;
};

} // namespace gm
