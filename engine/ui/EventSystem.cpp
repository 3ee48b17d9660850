#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace gm {
namespace {

constexpr int kMaxTreeDepth = 64;

bool Live(const Component& c) { return c.isActiveAndEnabled(); }

template <class I>
bool HasHandler(const GameObject& o) {
    for (auto& c : o.components())
        if (Live(*c) && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The node that handles I for a hit: the hit node or its nearest ancestor with a live handler.
template <class I>
GameObject* HandlerFor(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (!o.activeInHierarchy() || o.isDestroying()) return nullptr;
        if (HasHandler<I>(o)) return &o;
    }
    return nullptr;
}

// Runs fn on every live component of the node that implements I. A handler may destroy or hide the
// node, so each one is checked again before it runs.
template <class I, class Fn>
void Execute(const Ref<GameObject>& node, const char* what, Fn fn) {
    GameObject* o = node.Get();
    if (!o || !o->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !Live(*c)) continue;
        I* handler = dynamic_cast<I*>(c);
        Scene::Guard(what, *c, [&] { fn(*handler); });
    }
}

void Collect(GameObject& node, const Vec2& point, GameObject*& top, int depth) {
    if (!node.activeInHierarchy() || node.isDestroying() || depth > kMaxTreeDepth) return;
    for (auto& c : node.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Raycast(point)) {
            top = &node;
            break;
        }
    for (Transform* child : node.transform().children()) Collect(child->gameObject(), point, top, depth + 1);
}

} // namespace

EventSystem* EventSystem::current() {
    Scene* s = Scene::Active();
    return s ? &s->Service<EventSystem>() : nullptr;
}

GameObject* EventSystem::Raycast(const Vec2& point) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : scene_->FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode == RenderMode::ScreenSpaceOverlay)
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (auto it = roots.begin(); it != roots.end();) {
        // Canvases of one sorting order: the last one built draws on top of the others.
        auto end = std::find_if(it, roots.end(), [&](Canvas* c) { return c->sortingOrder != (*it)->sortingOrder; });
        for (auto c = end; c != it;) {
            --c;
            GameObject* top = nullptr;
            Collect(*(*c)->gameObject(), point, top, 0);
            if (top) return top;
        }
        it = end;
    }
    return nullptr;
}

void EventSystem::ProcessInput() {
    // Handlers may report more pointers (a test, the bot); those wait for the next frame.
    std::deque<Queued> batch;
    batch.swap(queue_);
    for (const Queued& q : batch) {
        switch (q.kind) {
        case Kind::Down: Down(q.pointerId, q.position); break;
        case Kind::Move: Move(q.pointerId, q.position); break;
        case Kind::Up: Up(q.pointerId, q.position); break;
        }
    }
}

void EventSystem::Down(int pointerId, const Vec2& position) {
    // A second down without an up (a lost release) ends the first press where it is.
    if (pointers_.count(pointerId)) Up(pointerId, pointers_[pointerId].data.position);
    GameObject* hit = Raycast(position);
    Pointer p;
    p.data.pointerId = pointerId;
    p.data.position = position;
    p.data.pressPosition = position;
    p.data.pointerCurrentRaycast = hit;
    GameObject* down = HandlerFor<IPointerDownHandler>(hit);
    p.data.pointerPress = down ? down : HandlerFor<IPointerClickHandler>(hit);
    p.upTarget = HandlerFor<IPointerUpHandler>(hit);
    p.clickTarget = HandlerFor<IPointerClickHandler>(hit);
    p.dragTarget = HandlerFor<IDragHandler>(hit);
    Pointer& stored = pointers_[pointerId] = p;
    if (down) {
        PointerEventData data = stored.data;
        Execute<IPointerDownHandler>(Ref<GameObject>(down), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void EventSystem::Move(int pointerId, const Vec2& position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;  // hovering: nothing in the game listens to it
    Pointer& p = it->second;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    if (p.data.delta == Vec2(0)) return;
    p.data.dragging = true;
    p.data.pointerCurrentRaycast = Raycast(position);
    PointerEventData data = p.data;
    Ref<GameObject> target = p.dragTarget;
    Execute<IDragHandler>(target, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Up(int pointerId, const Vec2& position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(it);
    p.data.delta = position - p.data.position;
    p.data.position = position;
    GameObject* hit = Raycast(position);
    p.data.pointerCurrentRaycast = hit;
    PointerEventData data = p.data;
    Execute<IPointerUpHandler>(p.upTarget, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* click = p.clickTarget.Get();
    if (click && HandlerFor<IPointerClickHandler>(hit) == click)
        Execute<IPointerClickHandler>(p.clickTarget, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void EventSystem::RunPhase(ScenePhase phase) {
    if (phase == ScenePhase::Input) ProcessInput();
}

void EventSystem::OnSceneUnloading() {
    // The next scene's buttons never hear of a press that began in this one.
    pointers_.clear();
    queue_.clear();
}

} // namespace gm
