#pragma once
#include "engine/core/ObjectId.h"

namespace gm {

// Names one started routine; a stopped or finished one's handle stops nothing.
struct RoutineHandle {
    ObjectId id;
    explicit operator bool() const { return id.generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace gm
