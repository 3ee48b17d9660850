#pragma once
// Runs the routines of one scene: due waits resume after the Updates (and at the end of the frame for
// WaitForEndOfFrame); a routine whose owner is deactivated or destroyed is stopped and freed.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneService.h"
#include "engine/routine/Routine.h"

namespace gm {

class Scene;

class RoutineScheduler : public SceneService {
public:
    explicit RoutineScheduler(Scene& scene) : scene_(scene) {}
    ~RoutineScheduler() override;

    RoutineHandle Start(Component& owner, Routine&& routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    void RunPhase(ScenePhase phase) override;
    void OnObjectDeactivated(GameObject& object) override;
    void OnComponentDestroyed(Component& component) override;

private:
    struct Entry {
        uint64_t id;
        ObjectId owner;
        ObjectId ownerObject;
        std::unique_ptr<RoutineTask> task;
    };
    void Resume(Entry& e);
    void Kill(Entry& e);
    void Sweep();

    Scene& scene_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

} // namespace gm
