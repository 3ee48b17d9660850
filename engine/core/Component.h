#pragma once
// Behaviour attached to a game object. The scene calls the lifecycle steps:
// Awake (once, at the first activation), OnEnable (every activation), Start (once, before the first
// Update), Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy, and OnTriggerEnter on contact.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace gm {

class GameObject;
class Transform;
class Scene;
class Collider;
class Fields;
class Routine;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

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

    // Routines belong to this component and stop when its object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine&& routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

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

    // Names and binds the fields that content sets; the loader, the inspector and tests read it.
    virtual void Describe(Fields& fields) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // OnEnable has run and the steps are registered
    bool destroying_ = false;
    bool startQueued_ = false;
    uint8_t steps_ = 0;        // which of Update/LateUpdate/FixedUpdate this type overrides
    int stepIndex_[3] = {-1, -1, -1};
};

} // namespace gm
