#pragma once
// Runs the camera rigs' follow once a frame after the LateUpdates of every component, so no
// component's LateUpdate order can make the camera a frame late.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace gm {
class Scene;
}

namespace gunman {

class CameraController;

class CameraFollowStep : public gm::SceneService {
public:
    explicit CameraFollowStep(gm::Scene&) {}

    void Add(CameraController& rig);
    void Remove(CameraController& rig);
    void RunPhase(gm::ScenePhase phase) override;

private:
    std::vector<gm::Ref<CameraController>> rigs_;
};

} // namespace gunman
