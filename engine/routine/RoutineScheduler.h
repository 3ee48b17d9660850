#pragma once
// Runs the routines of one scene: due waits resume after the Updates (and at the end of the frame for
// WaitForEndOfFrame); a routine whose owner is deactivated or destroyed is stopped and freed.
//
// Timed waits sit in a wheel of time buckets (1/128 s each, 8 s ahead; later ones in a heap until they
// come near), so a frame costs only the routines that are due. Frame, condition and signal waits are
// polled each frame; end-of-frame waits have their own list. Queue entries name the wait they were made
// for and are dropped lazily once it is over.
#include <cstdint>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneService.h"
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
    size_t Count() const { return live_; }

    void RunPhase(ScenePhase phase) override;
    void OnObjectDeactivated(GameObject& object) override;
    void OnComponentDestroyed(Component& component) override;

private:
    struct Entry {
        RoutineTask task;  // its address is stable (entries live in fixed chunks); the routine's promise holds it
        bool used = false;
        ObjectId owner;
        ObjectId ownerObject;
        uint32_t generation = 1;
        uint64_t waitSeq = 0;     // the wait it is in now (0: running or free); queue entries of others are stale
        long long waitFrame = 0;  // the frame in which that wait began
    };
    struct Ticket {
        uint32_t index;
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

    static uint64_t MakeId(uint32_t index, uint32_t generation) { return (uint64_t(generation) << 32) | index; }
    static long long SlotOf(float time) {
        const double x = static_cast<double>(time) * kSlotsPerSecond;
        const auto s = static_cast<long long>(x);
        return x < static_cast<double>(s) ? s - 1 : s;
    }
    static constexpr uint32_t kChunk = 256;
    Entry& At(uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Entry& At(uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    // The slot of a live routine's handle.
    bool FindIndex(RoutineHandle handle, uint32_t& index) const;
    bool Valid(const Ticket& t) const {
        return t.index < size_ && At(t.index).used && At(t.index).waitSeq == t.waitSeq;
    }
    // The owner is gone: the routine must not run again.
    bool OwnerGone(const Entry& e) const { return Object::Resolve(e.owner) == nullptr; }
    void Resume(uint32_t index);
    void Settle(uint32_t index);
    void InsertTimed(const Timed& item);
    void Kill(uint32_t index);
    void Free(uint32_t index);
    void RunDue();
    void RunTimed(long long frame, float now);
    void RunPolled(long long frame);
    void RunEndOfFrame();

    std::vector<std::unique_ptr<Entry[]>> chunks_;
    uint32_t size_ = 0;  // slots made so far
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<ObjectId, std::vector<uint64_t>> byObject_;  // owner object -> routine ids
    std::vector<std::vector<Timed>> wheel_ = std::vector<std::vector<Timed>>(kWheelSlots);
    long long cursor_ = 0;  // the first bucket not yet done with
    std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>> far_;  // beyond the wheel
    std::vector<Ticket> polled_, endOfFrame_;
    std::vector<Ticket> batch_, keep_;  // scratch, kept for their capacity
    std::vector<Timed> timedBatch_, deferred_;
    uint64_t nextWaitSeq_ = 1;
    size_t live_ = 0;
};

} // namespace gm
