#include "characters/CameraFollowStep.h"

#include <algorithm>

#include "characters/CameraController.h"

namespace gunman {

void CameraFollowStep::Add(CameraController& rig) {
    for (auto& r : rigs_)
        if (r.Get() == &rig) return;
    rigs_.emplace_back(&rig);
}

void CameraFollowStep::Remove(CameraController& rig) {
    std::erase_if(rigs_, [&](const gm::Ref<CameraController>& r) { return r.Get() == &rig || !r; });
}

void CameraFollowStep::RunPhase(gm::ScenePhase phase) {
    if (phase != gm::ScenePhase::AfterLateUpdate) return;
    // By index, and on a copy of the handles: a follow may never add or drop a rig, but be safe.
    const std::vector<gm::Ref<CameraController>> rigs = rigs_;
    for (const auto& r : rigs)
        if (CameraController* rig = r.Get(); rig && rig->started() && rig->isActiveAndEnabled()) rig->Follow();
}

} // namespace gunman
