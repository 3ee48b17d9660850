#pragma once
// The world of game objects and the frame loop that drives them. One Scene instance holds the loaded
// scene's objects and the persistent (DontDestroyOnLoad) ones; a scene switch replaces the former.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/internal/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneService.h"

namespace gm {

class Scene {
public:
    explicit Scene(std::string name = "");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that Instantiate, Find and the singletons use.
    static Scene* Active();
    static void SetActive(Scene* scene);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // A new, live game object (active, its lifecycle runs as components are added).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // The loader's form: the object and its components stay dormant until FinishCreation.
    GameObject* CreateDormant(std::string name, Transform* parent, bool activeSelf);
    // Runs the creation steps of a dormant subtree, depth-first in child order.
    void FinishCreation(GameObject& root);

    // Deferred to the end of the frame (or until delay seconds of game time have passed).
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject& object);

    // One frame: pending Starts, input, fixed steps, Starts (of what those woke), Updates, routines,
    // tweens, LateUpdates, main-thread queue, render, end-of-frame routines, deferred destroys, a
    // requested scene switch.
    void Tick(float deltaTime, const std::function<void()>& render = {});

    // The first match in creation order (then in its object's component order) on an object that is
    // active, or on any object with includeInactive.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        const ComponentIndex::Entry* best = nullptr;
        for (const ComponentIndex::List* list : index_.ListsOf<T>())
            for (const ComponentIndex::Entry& e : *list) {
                if (best && e.order > best->order) break;  // nothing later in this list comes first
                if (!Findable(*e.component, includeInactive)) continue;
                if (!best || ComponentIndex::Before(e, *best)) best = &e;
                break;
            }
        return best ? As<T>(best->component) : nullptr;
    }
    // Every match, in that order.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<ComponentIndex::Entry> found;
        size_t from = 0;  // lists that gave some: more than one must be merged into scene order
        for (const ComponentIndex::List* list : index_.ListsOf<T>()) {
            const size_t before = found.size();
            for (const ComponentIndex::Entry& e : *list)
                if (Findable(*e.component, includeInactive)) found.push_back(e);
            if (found.size() > before) ++from;
        }
        if (from > 1) std::sort(found.begin(), found.end(), ComponentIndex::Before);
        std::vector<T*> out;
        out.reserve(found.size());
        for (const ComponentIndex::Entry& e : found) out.push_back(As<T>(e.component));
        return out;
    }
    // By name (first active root-or-child with that name), or by a path from a root ("/Canvas/Hud").
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size() - holes_; }

    // A service of type S, made on first use.
    template <class S> S& Service() {
        auto it = services_.find(std::type_index(typeid(S)));
        if (it != services_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        services_.emplace(std::type_index(typeid(S)), std::move(s));
        serviceOrder_.push_back(&ref);
        return ref;
    }
    template <class S> S* FindService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // Scene switching, applied at the end of the frame by the scene manager's loader.
    void RequestSwitch(std::string sceneName);
    // Destroys every object not marked DontDestroyOnLoad (with their OnDisable/OnDestroy).
    void UnloadSceneObjects();

    // Broadcast to every live component.
    void SendApplicationPause(bool paused);

    // Used by GameObject and Component.
    void OnComponentAdded(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    void SetObjectActive(GameObject& o, bool active);
    void OnParentChanged(GameObject& o);
    static void Guard(const char* what, Component& c, const std::function<void()>& fn);

    float fixedAccumulator() const { return fixedAccumulator_; }

private:
    enum Step { StepUpdate = 0, StepLate = 1, StepFixed = 2 };
    struct StepList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    struct PendingDestroy {
        ObjectId id;
        float dueTime;
    };

    void Activate(Component& c);    // Awake (once), OnEnable, steps, queued Start
    void Deactivate(Component& c);  // OnDisable, steps off
    void RefreshHierarchy(GameObject& o);
    void CollectSubtree(GameObject& o, std::vector<ObjectId>& out) const;
    void AddStep(Component& c, int step);
    void RemoveStep(Component& c, int step);
    void RunSteps(int step);
    void CompactSteps(int step);
    void RunPhase(ScenePhase phase);
    void RunPendingStarts();
    void DestroyNow(Object* object);
    void DestroyObjectNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void ProcessDestroys();
    void ApplySwitch();
    void CompactObjects();
    // Runs f on each component o has now, skipping those an earlier call destroyed: the list is taken
    // first, since a lifecycle step may add or remove components.
    template <class F> static void EachComponent(GameObject& o, F&& f);
    static bool Findable(const Component& c, bool includeInactive) {
        const GameObject& o = *c.owner_;
        return !c.destroying_ && !o.destroying_ && (includeInactive || o.activeInHierarchy_);
    }
    // The index knows that the component's type converts to T: only a T that is not a component (an
    // interface) needs the cast through the hierarchy.
    template <class T> static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }
    struct DestroyBatch;  // closes the holes of the destroys made while it lives, once
    // By index: a handler may create another service.
    template <class F> void Notify(F&& f) {
        for (size_t i = 0; i < serviceOrder_.size(); ++i) f(*serviceOrder_[i]);
    }

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    mutable ComponentIndex index_;  // a look-up learns which types match it the first time it runs
    StepList steps_[3];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceOrder_;
    std::string pendingSwitch_;
    float fixedAccumulator_ = 0;
    uint64_t nextCreationIndex_ = 1;
    size_t holes_ = 0;    // freed objects' empty places in objects_ (only inside a DestroyBatch)
    int batching_ = 0;
};

// Shorthands that act on the active scene.
void Destroy(Object* object, float delay = 0);
template <class T> void Destroy(const Ref<T>& ref, float delay = 0) { Destroy(static_cast<Object*>(ref.Get()), delay); }
void DontDestroyOnLoad(GameObject& object);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    Scene* s = Scene::Active();
    return s ? s->FindObjectOfType<T>(includeInactive) : nullptr;
}

} // namespace gm
