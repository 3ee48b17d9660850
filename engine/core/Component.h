#pragma once
// Behaviour attached to a game object. The scene calls the lifecycle steps:
// Awake (once, at the first activation), OnEnable (every activation), Start (once, before the first
// Update), Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy, and OnTriggerEnter on contact.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace gm {

class GameObject;
class Transform;
class Scene;
class Collider;
class Fields;

// The per-frame steps a component's type overrides; the scene calls only those.
enum StepFlag : uint8_t { kStepUpdate = 1, kStepLateUpdate = 2, kStepFixedUpdate = 4, kAllSteps = 7 };

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnApplicationPause(bool paused) {}
    // Counted against content's collider budget: each one costs every physics step.
    virtual bool CountsAsCollider() const { return false; }

    // Names and binds the fields that content sets; the loader, the inspector and tests read it.
    virtual void Describe(Fields& fields) {}

    // The steps T declares itself (or inherits from a class between it and Component): the member
    // pointer names Component only when no class down to T overrides the step.
    template <class T> static constexpr uint8_t StepsOf() {
        uint8_t flags = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= kStepUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) flags |= kStepLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) flags |= kStepFixedUpdate;
        return flags;
    }

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // The component whose code the engine runs now (a lifecycle step, an update, a trigger, one of its
    // routines or a callback of a tween linked to it), or null. A tween given callbacks while one runs
    // is linked to it, so those callbacks never run on it once it is gone.
    static Component* Running();
    // Marks c as running for the scope's life (nested scopes restore the one before).
    class RunningScope {
    public:
        explicit RunningScope(ObjectId running);
        explicit RunningScope(const Object& running) : RunningScope(running.Handle()) {}
        ~RunningScope();
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        ObjectId previous_;
    };

private:
    template <class T, class... A> friend std::unique_ptr<T> MakeComponent(A&&... args);
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // OnEnable has run and the steps are registered
    bool destroying_ = false;
    bool startQueued_ = false;
    uint8_t steps_ = kAllSteps; // which of Update/LateUpdate/FixedUpdate this type overrides
    int stepIndex_[3] = {-1, -1, -1};
};

// A new component of type T that knows which steps its type overrides. Components made otherwise
// are stepped in every step.
template <class T, class... A> std::unique_ptr<T> MakeComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    c->steps_ = Component::StepsOf<T>();
    return c;
}

} // namespace gm
