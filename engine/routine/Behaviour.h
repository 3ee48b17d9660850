#pragma once
// A component that runs routines. Its routines belong to it and stop when its object is deactivated
// or destroyed; the scene's routine scheduler runs them.
#include "engine/core/Component.h"
#include "engine/routine/RoutineHandle.h"

namespace gm {

class Routine;

class Behaviour : public Component {
public:
    RoutineHandle StartCoroutine(Routine&& routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
};

} // namespace gm
