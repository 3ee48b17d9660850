#pragma once
// A per-scene system that the frame loop drives at fixed points (physics, routines, tweens, UI...).
// Services live in engine folders above core; the scene knows them only through this interface.

namespace gm {

class GameObject;
class Component;

enum class ScenePhase {
    Input,        // pointer events
    FixedStep,    // once per fixed step, after the components' FixedUpdate
    AfterUpdate,  // routines that are due
    Tweens,
    AfterLateUpdate,
    EndOfFrame,   // end-of-frame routines
};

class SceneService {
public:
    virtual ~SceneService() = default;
    virtual void RunPhase(ScenePhase phase) {}
    virtual void OnObjectDeactivated(GameObject& object) {}
    virtual void OnComponentDestroyed(Component& component) {}
    virtual void OnObjectDestroyed(GameObject& object) {}
    // Before the scene's objects are destroyed for a scene switch.
    virtual void OnSceneUnloading() {}
    virtual void OnSceneLoaded() {}
};

} // namespace gm
