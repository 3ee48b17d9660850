#pragma once
// A generation-counted slot array: the one store behind the scene's objects, the routine scheduler
// and the tween manager. Add puts a value in a free slot and gives its key; the key finds the value
// until Remove, and never again after that, even once the slot holds something new: every removal
// counts the slot's generation up, and generation 0 is never live, so a default key finds nothing.
// A slot whose generation has run through every value is retired rather than wrap round to a
// generation an old key may still carry.
//
// Values sit in one array, which moves as it grows: hold a key, or a slot number, not a pointer, across
// an Add. With Stable = true they sit in fixed chunks instead and a value's address stays put while it
// lives, for values that something outside holds by address (one more indirection per look-up).
// Freed slots are reused last-freed first. Key is ObjectId unless a test wants a narrower generation.
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ObjectId.h"

namespace gm {

template <class T, class Key = ObjectId, bool Stable = false>
class SlotPool {
    using Generation = decltype(Key::generation);
    static constexpr uint32_t kChunk = 256;

public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    Key Add(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if constexpr (Stable) {
                if (made_ % kChunk == 0) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
            } else {
                slots_.emplace_back();
            }
            index = made_++;
        }
        Slot& s = SlotAt(index);
        s.value = std::move(value);
        s.live = true;
        ++live_;
        return Key{index, s.generation};
    }

    // Empties the slot (its value is reset to T{}, which lets go of whatever it held). False, and
    // nothing done, for a stale or empty key.
    bool Remove(Key key) {
        if (!Find(key)) return false;
        Slot& s = SlotAt(key.index);
        s.value = T{};
        s.live = false;
        --live_;
        if (s.generation == std::numeric_limits<Generation>::max()) return true;  // retired
        ++s.generation;
        free_.push_back(key.index);
        return true;
    }

    T* Get(Key key) { return Find(key) ? &SlotAt(key.index).value : nullptr; }
    const T* Get(Key key) const { return Find(key) ? &SlotAt(key.index).value : nullptr; }
    bool Contains(Key key) const { return Find(key); }

    // For owners that keep slot numbers in lists of their own: the value in a live slot and the key
    // it answers to now.
    T& At(uint32_t index) { return SlotAt(index).value; }
    const T& At(uint32_t index) const { return SlotAt(index).value; }
    Key KeyAt(uint32_t index) const { return Key{index, SlotAt(index).generation}; }

    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    // Calls f(key, value) for every live entry in slot order. f may remove any entry, itself
    // included; an entry added meanwhile may or may not be visited.
    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 0; i < made_; ++i) {
            Slot& s = SlotAt(i);
            if (s.live) f(Key{i, s.generation}, s.value);
        }
    }

private:
    struct Slot {
        T value{};
        Generation generation = 1;
        bool live = false;
    };

    Slot& SlotAt(uint32_t i) {
        if constexpr (Stable) {
            return chunks_[i / kChunk][i % kChunk];
        } else {
            return slots_[i];
        }
    }
    const Slot& SlotAt(uint32_t i) const { return const_cast<SlotPool*>(this)->SlotAt(i); }
    bool Find(Key key) const {
        if (key.index >= made_) return false;
        const Slot& s = SlotAt(key.index);
        return s.live && s.generation == key.generation;
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;  // Stable
    std::vector<Slot> slots_;                      // otherwise
    uint32_t made_ = 0;  // slots made so far
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

} // namespace gm
