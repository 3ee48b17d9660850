#pragma once
#include <cstdint>

namespace gm {

// Names one started routine; a stopped or finished one's handle stops nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace gm
