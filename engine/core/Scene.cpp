/*
 * Runs the life of a scene: it owns the objects, wakes and switches off their components, steps
 * them each frame and frees them. Tick drives a frame in a fixed order, from starts and input
 * through fixed steps, updates and rendering to the queued destroys and a requested scene switch.
 * Component callbacks may create, disable or destroy anything, so the code walks snapshots of
 * handles and resolves them again after calling out. Objects are built dormant and come alive
 * through Activate, the counterpart of Deactivate; both keep the step lists in line with `live_`.
 * Freed objects leave null holes in `objects_` until CompactObjects closes them.
 */
#include "engine/core/Scene.h"

#include "engine/core/Input.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

namespace gm {
namespace {

// The first scene constructed takes this place by itself; Tick puts its own scene here for the
// length of the frame.
Scene* activeScene = nullptr;

// Bounds the catch-up work after a long stall: with a fixed step of 0.02 s, one frame makes up for
// 1 s at most.
constexpr int kMaxFixedStepsPerFrame = 50;

// Indexed by the step number, so the order must match that of the step lists.
constexpr const char* kStepNames[] = {"Update", "LateUpdate", "FixedUpdate"};

} // namespace

// Holds back CompactObjects while many objects are destroyed. Batches nest through a counter, and
// the outermost one compacts when it ends.
struct Scene::DestroyBatch {
    explicit DestroyBatch(Scene& s) : scene(s) { ++scene.batching_; }
    ~DestroyBatch() {
        if (--scene.batching_ == 0) scene.CompactObjects();
    }
    Scene& scene;
};

Scene::Scene(std::string name) : name_(std::move(name)) {
    if (!activeScene) activeScene = this;
}

Scene::~Scene() {
    std::vector<GameObject*> roots = RootObjects();
    {
        DestroyBatch batch(*this);
        // Handles, because destroying one root can run callbacks that destroy another root of this
        // list.
        std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
        for (auto& r : refs)
            if (GameObject* o = r.Get()) DestroyObjectNow(*o);
    }
    index_.Clear();
    objects_.clear();
    services_.clear();
    if (activeScene == this) activeScene = nullptr;
}

Scene* Scene::Active() { return activeScene; }

void Scene::SetActive(Scene* scene) { activeScene = scene; }

// Walks a snapshot of handles, so `f` may add or remove components: one added meanwhile is not
// visited, one freed meanwhile is skipped.
template <class F> void Scene::EachComponent(GameObject& o, F&& f) {
    std::vector<Ref<Component>> comps;
    comps.reserve(o.components_.size());
    for (auto& c : o.components_) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.Get()) f(*c);
}

// Runs one component callback and logs what it throws, so that a failing component does not stop
// the frame or the walk it was called from.
void Scene::Guard(const char* what, Component& c, const std::function<void()>& fn) {
    Component::RunningScope running(c);
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("{}.{} failed: {}", TypeName(typeid(c)), what, e.what());
    } catch (...) {
        Log::Errorf("{}.{} failed with an unknown error", TypeName(typeid(c)), what);
    }
}

// The new object has no components to wake, so its flags are settled here without FinishCreation;
// a component added later goes through OnComponentAdded and wakes at once if the object is active.
GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    GameObject* o = CreateDormant(std::move(name), parent, true);
    o->underConstruction_ = false;
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    return o;
}

// Makes an object whose components are indexed but not woken while `underConstruction_` is set.
// Call FinishCreation on the root once the tree is complete.
GameObject* Scene::CreateDormant(std::string name, Transform* parent, bool activeSelf) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = obj.get();
    o->creationIndex_ = nextCreationIndex_++;
    o->activeSelf_ = activeSelf;
    o->activeInHierarchy_ = false;
    o->underConstruction_ = true;
    // The object's position in `objects_`, by which DestroyObjectNow takes it out; CompactObjects
    // renumbers it.
    o->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        o->transform_.parent_ = &parent->gameObject().transform_;
        parent->children_.push_back(&o->transform_);
        o->transform_.MarkDirty();
    }
    return o;
}

// Lists a parent before its children: A with children B and C, and D under B, gives A, B, D, C.
// The passes that read a parent's state and the reversed OnDestroy pass rely on this order.
void Scene::CollectSubtree(GameObject& o, std::vector<ObjectId>& out) const {
    out.push_back(o.Handle());
    for (Transform* c : o.transform_.children_) CollectSubtree(c->gameObject(), out);
}

// Works in two passes: the flags of the whole subtree are settled before the first Awake runs, so
// a callback sees its relatives in their final state.
void Scene::FinishCreation(GameObject& root) {
    std::vector<ObjectId> ids;
    CollectSubtree(root, ids);
    for (ObjectId id : ids) {
        auto* o = static_cast<GameObject*>(Object::Resolve(id));
        if (!o) continue;
        o->underConstruction_ = false;
        Transform* p = o->transform_.parent_;
        o->activeInHierarchy_ = o->activeSelf_ && !o->destroying_ && (!p || p->gameObject().activeInHierarchy_);
    }
    for (ObjectId id : ids) {
        auto* o = static_cast<GameObject*>(Object::Resolve(id));
        if (!o || !o->activeInHierarchy_) continue;
        EachComponent(*o, [&](Component& c) {
            // Asked again for each component, since an earlier one's Awake or OnEnable may have
            // switched the object off.
            if (o->activeInHierarchy_) Activate(c);
        });
    }
}

void Scene::OnComponentAdded(Component& c) {
    index_.Add(c);
    GameObject& o = *c.owner_;
    if (!o.underConstruction_ && o.activeInHierarchy_) Activate(c);
}

// Takes a component through Awake (once in its life), the step lists, the Start queue and
// OnEnable. Awake runs even when the component is disabled, while the rest waits until it is
// enabled and its object active.
void Scene::Activate(Component& c) {
    if (c.destroying_ || c.live_) return;
    Ref<Component> ref(&c);
    // The first-activation step keeps the place of the creation step, even when that creation step
    // creates other objects first.
    if (!c.started_ && !c.startQueued_ && c.enabled_ && c.owner_->activeInHierarchy_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(ref);
    }
    if (!c.awoken_) {
        // Set before the call, so that an Awake which disables and enables its own component does
        // not run again.
        c.awoken_ = true;
        Guard("Awake", c, [&] { c.Awake(); });
        if (!ref) return;
    }
    GameObject& o = *c.owner_;
    // Awake may have changed all of this. If it toggled the component, a nested Activate has
    // already made it live, and going on would call OnEnable twice.
    if (!c.enabled_ || !o.activeInHierarchy_ || c.destroying_ || c.live_) return;
    c.live_ = true;
    // Bit s of `steps_` stands for step list s: a mask of 5 joins lists 0 and 2.
    for (int s = 0; s < 3; ++s)
        if (c.steps_ & (1 << s)) AddStep(c, s);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(ref);
    }
    Guard("OnEnable", c, [&] { c.OnEnable(); });
}

// Leaves the step lists before OnDisable runs. `live_` is cleared first, so a nested call from
// OnDisable returns at once. A Start still queued stays in the queue and is dropped there if the
// component is not live by then.
void Scene::Deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    for (int s = 0; s < 3; ++s) RemoveStep(c, s);
    Guard("OnDisable", c, [&] { c.OnDisable(); });
}

void Scene::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    GameObject& o = *c.owner_;
    // The new flag is kept either way; during construction FinishCreation acts on it later.
    if (o.underConstruction_ || c.destroying_) return;
    if (enabled) {
        if (o.activeInHierarchy_) Activate(c);
    } else {
        Deactivate(c);
    }
}

void Scene::SetObjectActive(GameObject& o, bool active) {
    if (o.activeSelf_ == active) return;
    o.activeSelf_ = active;
    if (o.underConstruction_ || o.destroying_) return;
    RefreshHierarchy(o);
}

void Scene::OnParentChanged(GameObject& o) {
    if (o.underConstruction_ || o.destroying_) return;
    RefreshHierarchy(o);
}

// Recomputes the active state from `root` down, parents first, and calls back for the objects
// whose state changed. All flags are written before the first callback, so OnDisable and OnEnable
// see the new state of the whole subtree.
void Scene::RefreshHierarchy(GameObject& root) {
    std::vector<ObjectId> ids;
    CollectSubtree(root, ids);
    std::vector<ObjectId> turnedOn, turnedOff;
    for (ObjectId id : ids) {
        auto* o = static_cast<GameObject*>(Object::Resolve(id));
        if (!o || o->underConstruction_) continue;
        Transform* p = o->transform_.parent_;
        bool now = o->activeSelf_ && !o->destroying_ && (!p || p->gameObject().activeInHierarchy_);
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        (now ? turnedOn : turnedOff).push_back(id);
    }
    for (ObjectId id : turnedOff) {
        auto* o = static_cast<GameObject*>(Object::Resolve(id));
        if (!o) continue;
        EachComponent(*o, [&](Component& c) { Deactivate(c); });
        if (Object::Resolve(id))
            Notify([&](SceneService& s) { s.OnObjectDeactivated(*o); });
    }
    for (ObjectId id : turnedOn) {
        auto* o = static_cast<GameObject*>(Object::Resolve(id));
        if (!o) continue;
        EachComponent(*o, [&](Component& c) {
            if (o->activeInHierarchy_) Activate(c);
        });
    }
}

void Scene::AddStep(Component& c, int step) {
    if (c.stepIndex_[step] >= 0) return;
    c.stepIndex_[step] = static_cast<int>(steps_[step].items.size());
    steps_[step].items.push_back(&c);
}

// Leaves a null instead of erasing, because RunSteps may be in the middle of this list and the
// other components' `stepIndex_` must stay valid.
void Scene::RemoveStep(Component& c, int step) {
    int i = c.stepIndex_[step];
    if (i < 0) return;
    steps_[step].items[i] = nullptr;
    steps_[step].holes++;
    c.stepIndex_[step] = -1;
}

void Scene::CompactSteps(int step) {
    StepList& l = steps_[step];
    // Waits until a quarter of the list is holes, to spare a pass per removal: of 10 entries, 2
    // holes stay (8 < 10) and 3 are closed (12 >= 10).
    if (l.holes == 0 || l.holes * 4 < l.items.size()) return;
    size_t w = 0;
    for (Component* c : l.items) {
        if (!c) continue;
        c->stepIndex_[step] = static_cast<int>(w);
        l.items[w++] = c;
    }
    l.items.resize(w);
    l.holes = 0;
}

void Scene::RunSteps(int step) {
    StepList& l = steps_[step];
    const size_t n = l.items.size();  // components enabled during the loop wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = l.items[i];
        // A null is a component that left the list; one that is live but has not had its Start yet
        // is passed over.
        if (!c || !c->started_) continue;
        Component::RunningScope running(*c);
        try {
            switch (step) {
            case StepUpdate: c->Update(); break;
            case StepLate: c->LateUpdate(); break;
            default: c->FixedUpdate(); break;
            }
        } catch (const std::exception& e) {
            Log::Errorf("{}.{} failed: {}", TypeName(typeid(*c)), kStepNames[step], e.what());
        } catch (...) {
            Log::Errorf("{}.{} failed with an unknown error", TypeName(typeid(*c)), kStepNames[step]);
        }
    }
    CompactSteps(step);
}

void Scene::RunPhase(ScenePhase phase) {
    // By index: a service may create another one.
    for (size_t i = 0; i < serviceOrder_.size(); ++i) {
        SceneService& service = *serviceOrder_[i];
        try {
            service.RunPhase(phase);
        } catch (const std::exception& e) {
            Log::Errorf("{} failed: {}", TypeName(typeid(service)), e.what());
        } catch (...) {
            Log::Errorf("{} failed with an unknown error", TypeName(typeid(service)));
        }
    }
}

// Runs queued Starts in rounds, because a Start may bring new components alive. Those land in the
// emptied queue and are taken in the next round; what is left after 16 rounds waits for the next
// call.
void Scene::RunPendingStarts() {
    for (int round = 0; round < 16 && !pendingStarts_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            // Disabled since it was queued. As `startQueued_` is now clear, the next Activate
            // queues it again.
            if (c->started_ || !c->live_) continue;
            // Set before the call, so a Start that throws is logged and not repeated, and the
            // component gets its steps from then on.
            c->started_ = true;
            Guard("Start", *c, [&] { c->Start(); });
        }
    }
}

void Scene::Tick(float deltaTime, const std::function<void()>& render) {
    Scene* previous = activeScene;
    activeScene = this;
    Time::BeginFrame(deltaTime);
    Input::BeginFrame();
    // What came alive after last frame's first-activation steps gets its own before this frame's
    // input: a button shown late last frame is wired before a tap on it is delivered.
    RunPendingStarts();
    RunPhase(ScenePhase::Input);

    fixedAccumulator_ += Time::deltaTime();
    const float fixedDt = Time::fixedDeltaTime();
    int fixedSteps = 0;
    // Spends the frame's time in whole fixed steps and carries the rest over: 0.05 s with a step
    // of 0.02 runs two steps and leaves 0.01. The small tolerance keeps float rounding from
    // putting off a step that is just due.
    while (fixedDt > 0 && fixedAccumulator_ >= fixedDt - 1e-6f && fixedSteps < kMaxFixedStepsPerFrame) {
        Time::BeginFixedStep();
        RunSteps(StepFixed);
        RunPhase(ScenePhase::FixedStep);
        Time::EndFixedStep();
        fixedAccumulator_ -= fixedDt;
        ++fixedSteps;
    }
    // At the cap the remaining time is dropped; carried over, it would make the next frames run at
    // the cap as well.
    if (fixedSteps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;

    RunPendingStarts();
    RunSteps(StepUpdate);
    RunPhase(ScenePhase::AfterUpdate);
    RunPhase(ScenePhase::Tweens);
    RunSteps(StepLate);
    RunPhase(ScenePhase::AfterLateUpdate);
    MainThreadQueue::Drain();
    if (render) render();
    RunPhase(ScenePhase::EndOfFrame);
    // After rendering and the last phase, so an object given to Destroy during the frame stays
    // valid until here. The switch comes last, when no step list is being walked.
    ProcessDestroys();
    if (!pendingSwitch_.empty()) ApplySwitch();
    activeScene = previous ? previous : this;
}

// Queues a handle rather than a pointer, so an object freed by other means before its time is
// skipped. A negative delay counts as 0.
void Scene::Destroy(Object* object, float delay) {
    if (!object) return;
    pendingDestroys_.push_back(PendingDestroy{object->Handle(), Time::time() + std::max(0.0f, delay)});
}

void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    DestroyNow(object);
}

void Scene::DestroyNow(Object* object) {
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    }
}

void Scene::ProcessDestroys() {
    DestroyBatch batch(*this);
    // An OnDestroy may queue further destroys; those already due are handled in the next round, up
    // to 8 per frame. The rest, like entries with a later due time, stay queued.
    for (int round = 0; round < 8 && !pendingDestroys_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        const float now = Time::time();
        for (auto& p : pendingDestroys_) (p.dueTime <= now + 1e-6f ? due : later).push_back(p);
        pendingDestroys_.swap(later);
        if (due.empty()) break;
        for (auto& p : due)
            if (Object* o = Object::Resolve(p.id)) DestroyNow(o);
    }
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    Ref<Component> ref(&c);
    Deactivate(c);
    // OnDisable may have destroyed the component itself.
    if (!ref) return;
    c.destroying_ = true;
    if (c.awoken_) Guard("OnDestroy", c, [&] { c.OnDestroy(); });
    Notify([&](SceneService& s) { s.OnComponentDestroyed(c); });
    GameObject& o = *c.owner_;
    auto& list = o.components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            index_.Remove(c);
            // Taken out of the list before it is freed, so its destructor runs when `components_`
            // no longer holds the entry.
            std::unique_ptr<Component> dead = std::move(*it);
            list.erase(it);
            break;
        }
}

// Destroys a whole subtree in passes: mark, switch off, OnDestroy, cut the links, free. Marking
// all members first makes a nested destroy of one of them return at once.
void Scene::DestroyObjectNow(GameObject& root) {
    if (root.destroying_) return;
    std::vector<ObjectId> ids;
    CollectSubtree(root, ids);
    // Switch the subtree off first (OnDisable, routines stop), then OnDestroy, then free it.
    for (ObjectId id : ids)
        if (auto* o = static_cast<GameObject*>(Object::Resolve(id))) o->destroying_ = true;
    for (ObjectId id : ids) {
        auto* o = static_cast<GameObject*>(Object::Resolve(id));
        if (!o) continue;
        bool wasActive = o->activeInHierarchy_;
        // Cleared before OnDisable, so a component that enables itself there does not come alive
        // again.
        o->activeInHierarchy_ = false;
        EachComponent(*o, [&](Component& c) { Deactivate(c); });
        if (wasActive && Object::Resolve(id))
            Notify([&](SceneService& s) { s.OnObjectDeactivated(*o); });
    }
    // Backwards through the parent-first list, so children get OnDestroy before their parents.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto* o = static_cast<GameObject*>(Object::Resolve(*it));
        if (!o) continue;
        EachComponent(*o, [&](Component& c) {
            // Already being destroyed on its own by DestroyComponentNow, which makes these calls
            // itself.
            if (c.destroying_) return;
            c.destroying_ = true;
            if (c.awoken_) Guard("OnDestroy", c, [&] { c.OnDestroy(); });
            Notify([&](SceneService& s) { s.OnComponentDestroyed(c); });
        });
        if (Object::Resolve(*it))
            Notify([&](SceneService& s) { s.OnObjectDestroyed(*o); });
    }
    // The steps above may have hung new objects under the subtree (they die with it) or moved members
    // out of it (they are unlinked from their new parent, so no transform points at a freed one).
    std::unordered_set<ObjectId> members;
    for (ObjectId id : ids) members.insert(id);
    for (ObjectId id : ids) {
        auto* o = static_cast<GameObject*>(Object::Resolve(id));
        if (!o) continue;
        // Collected first, because detaching changes the `children_` list being read.
        std::vector<Ref<GameObject>> strays;
        for (Transform* c : o->transform_.children_)
            if (!members.count(c->gameObject().Handle())) strays.emplace_back(&c->gameObject());
        for (auto& r : strays)
            if (GameObject* g = r.Get()) {
                g->transform_.DetachFromParent();
                DestroyObjectNow(*g);
            }
    }
    for (ObjectId id : ids) {
        auto* o = static_cast<GameObject*>(Object::Resolve(id));
        if (!o) continue;
        Transform* p = o->transform_.parent_;
        if (p && !members.count(p->gameObject().Handle())) o->transform_.DetachFromParent();
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    // Freed now, so that handles go null at once; the holes left in objects_ close in one pass, at
    // the end of a batch of destroys (a frame's, a scene unload) rather than once per object.
    std::vector<std::unique_ptr<GameObject>> dead;
    // Each object is moved out through its slot, which leaves a null in `objects_`; the loops over
    // that list test for it. The index drops the components while they still exist.
    for (ObjectId id : ids)
        if (auto* o = static_cast<GameObject*>(Object::Resolve(id))) {
            for (auto& c : o->components_) index_.Remove(*c);
            dead.push_back(std::move(objects_[o->sceneSlot_]));
            ++holes_;
        }
    if (batching_ == 0) CompactObjects();
}

void Scene::CompactObjects() {
    if (holes_ == 0) return;
    // Keeps the remaining objects in creation order, which decides which one the Find methods
    // return first.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
    holes_ = 0;
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    // The flag goes on the root because unloading looks at roots alone; it keeps the whole tree.
    object.transform_.root().gameObject().dontDestroyOnLoad_ = true;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    // A path ("Canvas/Hud", or "/Canvas/Hud" from a root) names the object wherever it stands, active or
    // not, as scene fields do; a plain name finds the first active object of that name.
    const bool fromRoot = !nameOrPath.empty() && nameOrPath[0] == '/';
    std::string_view path = fromRoot ? nameOrPath.substr(1) : nameOrPath;
    const size_t slash = path.find('/');
    if (!fromRoot && slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (o && !o->destroying_ && o->activeInHierarchy_ && o->name == path) return o.get();
        return nullptr;
    }
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (!o || o->destroying_ || (fromRoot && o->transform_.parent_) || o->name != first) continue;
        if (slash == std::string_view::npos) return o.get();
        // For "Canvas/Hud/Score", `first` is "Canvas" and the rest, "Hud/Score", is looked up
        // below it. When that fails, the search goes on with the next object named "Canvas".
        if (Transform* t = o->transform_.Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform_.parent_ && !o->destroying_) out.push_back(o.get());
    return out;
}

// Only notes the name: Tick switches at the end of the frame, and a second request before then
// replaces the first.
void Scene::RequestSwitch(std::string sceneName) { pendingSwitch_ = std::move(sceneName); }

void Scene::UnloadSceneObjects() {
    DestroyBatch batch(*this);
    // OnDestroy may spawn new objects (an effect, a pickup); they go with the scene too.
    for (int round = 0; round < 8; ++round) {
        std::vector<Ref<GameObject>> roots;
        for (auto& o : objects_)
            if (o && !o->transform_.parent_ && !o->dontDestroyOnLoad_ && !o->destroying_) roots.emplace_back(o.get());
        if (roots.empty()) break;
        for (auto& r : roots)
            if (GameObject* o = r.Get()) DestroyObjectNow(*o);
    }
    // Drops the queue entries of freed components and keeps those of objects that survive the
    // switch.
    std::erase_if(pendingStarts_, [](const Ref<Component>& r) { return !r; });
}

void Scene::ApplySwitch() {
    std::string target = std::move(pendingSwitch_);
    // Cleared before loading, so a switch requested while the new scene loads is kept for a later
    // Tick.
    pendingSwitch_.clear();
    Notify([&](SceneService& s) { s.OnSceneUnloading(); });
    UnloadSceneObjects();
    name_ = target;
    SceneManager::LoadInto(*this, target);
    Notify([&](SceneService& s) { s.OnSceneLoaded(); });
}

void Scene::SendApplicationPause(bool paused) {
    // Gathered before the first call, because a callback may add or destroy objects and change the
    // lists being walked.
    std::vector<Ref<Component>> all;
    for (auto& o : objects_)
        if (o)
            for (auto& c : o->components_)
                if (c->live_) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.Get()) Guard("OnApplicationPause", *c, [&] { c->OnApplicationPause(paused); });
}

void Destroy(Object* object, float delay) {
    // Without an active scene the request is dropped.
    if (Scene* s = Scene::Active()) s->Destroy(object, delay);
}

void DontDestroyOnLoad(GameObject& object) { object.scene().DontDestroyOnLoad(object); }

} // namespace gm
