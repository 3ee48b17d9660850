#pragma once
// Steps the scene's active particle systems once a frame, after the LateUpdates, in the order they
// were activated, then runs the stop actions that came due.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace gm {

class Scene;
class ParticleSystem;

class ParticleService : public SceneService {
public:
    explicit ParticleService(Scene&) {}
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void RunPhase(ScenePhase phase) override;
    // One step of every system; the AfterLateUpdate phase calls it with the frame's game time.
    void Step(float dt);

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

} // namespace gm
