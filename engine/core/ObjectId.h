#pragma once
#include <cstdint>
#include <functional>

namespace gm {

// The key of everything a scene owns, and of every entry of a SlotPool: a slot and the generation that
// slot had when the entry was made. Hash it (and pack it into 64 bits) with Key(), never by hand.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live entry
    bool operator==(const ObjectId&) const = default;
    uint64_t Key() const { return (uint64_t(generation) << 32) | index; }
};

} // namespace gm

template <>
struct std::hash<gm::ObjectId> {
    size_t operator()(gm::ObjectId id) const noexcept { return std::hash<uint64_t>()(id.Key()); }
};
