#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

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

std::vector<Canvas*> EventSystem::CanvasesTopFirst() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : scene_->FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode == RenderMode::ScreenSpaceOverlay)
            roots.push_back(c);
    // Canvases of one sorting order: the last one built draws on top of the others.
    std::reverse(roots.begin(), roots.end());
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return roots;
}

GameObject* EventSystem::Raycast(const Vec2& point) const {
    for (Canvas* c : CanvasesTopFirst()) {
        GameObject* top = nullptr;
        Collect(*c->gameObject(), point, top, 0);
        if (top) return top;
    }
    return nullptr;
}

namespace {

// The last live scope in hierarchy order under a node: the one drawn on top.
void LastScope(GameObject& node, FocusScope*& top, int depth) {
    if (!node.activeInHierarchy() || node.isDestroying() || depth > kMaxTreeDepth) return;
    if (auto* s = node.GetComponent<FocusScope>(); s && s->enabled()) top = s;
    for (Transform* child : node.transform().children()) LastScope(child->gameObject(), top, depth + 1);
}

Vec2 CentreOf(const GameObject& o) {
    const auto* rt = o.GetComponent<RectTransform>();
    return rt ? rt->ScreenRect().center() : Vec2(0);
}

// What a tap on the node would press: a click or a press handler of its own.
bool Pressable(const GameObject& o) { return HasHandler<IPointerClickHandler>(o) || HasHandler<IPointerDownHandler>(o); }

} // namespace

FocusScope* EventSystem::TopFocusScope() const {
    for (Canvas* c : CanvasesTopFirst()) {
        FocusScope* top = nullptr;
        LastScope(*c->gameObject(), top, 0);
        if (top) return top;
    }
    return nullptr;
}

void EventSystem::CollectPressable(const FocusScope& scope, GameObject& node, std::vector<GameObject*>& out, int depth) const {
    if (!node.activeInHierarchy() || node.isDestroying() || depth > kMaxTreeDepth) return;
    if (Pressable(node) && node.GetComponent<RectTransform>() && scope.Focusable(node)) {
        const auto* button = node.GetComponent<Button>();
        GameObject* hit = Raycast(CentreOf(node));
        // Only what a finger could press: a button under another panel's cover is out of reach.
        if ((!button || button->interactable) &&
            (HandlerFor<IPointerClickHandler>(hit) == &node || HandlerFor<IPointerDownHandler>(hit) == &node))
            out.push_back(&node);
    }
    for (Transform* child : node.transform().children()) CollectPressable(scope, child->gameObject(), out, depth + 1);
}

GameObject* EventSystem::focused() const {
    GameObject* o = focused_.Get();
    return o && o->activeInHierarchy() && scope_.Get() ? o : nullptr;
}

void EventSystem::Navigate() {
    using K = KeyCode;
    const bool shownBefore = focusShown_;
    focusShown_ = Input::lastDevice() != InputDevice::Pointer;
    // With a finger or the mouse in use and no key down, nothing shows, moves or presses the focus:
    // the panels are not walked then (a walk a frame cost play a sixth of its frame time).
    if (!focusShown_ && !shownBefore) {
        bool key = false;
        for (K k : {K::Up, K::Down, K::Left, K::Right, K::Return, K::Space, K::Escape, K::Pause}) key = key || Input::GetKeyDown(k);
        if (!key) return;
    }
    FocusScope* scope = TopFocusScope();
    if (!scope) {
        scope_ = {};
        focused_ = {};
        return;
    }
    std::vector<GameObject*> reach;
    CollectPressable(*scope, *scope->gameObject(), reach, 0);
    auto reachable = [&](const GameObject* o) { return o && std::find(reach.begin(), reach.end(), o) != reach.end(); };
    // Nearest to a point.
    auto nearest = [&](const Vec2& from) -> GameObject* {
        GameObject* best = nullptr;
        float bestDistance = 0;
        for (GameObject* b : reach) {
            const float d = glm::length(CentreOf(*b) - from);
            if (!best || d < bestDistance) best = b, bestDistance = d;
        }
        return best;
    };
    if (scope != scope_.Get()) {
        // A panel opened (or the one over it closed): its default button, else the first from the top.
        scope_ = scope;
        GameObject* first = reachable(scope->defaultButton.Get()) ? scope->defaultButton.Get() : nullptr;
        if (!first) {
            // The top row's left one (a row: centres within a few pixels of each other).
            for (GameObject* c : reach) {
                const Vec2 p = CentreOf(*c), q = first ? CentreOf(*first) : Vec2(0);
                if (!first || p.y > q.y + 4 || (std::abs(p.y - q.y) <= 4 && p.x < q.x)) first = c;
            }
        }
        focused_ = first;
    } else if (!reachable(focused_.Get())) {
        // The focused button went (a switch showing its other face): the nearest one takes over.
        focused_ = nearest(focusCentre_);
    }
    if (GameObject* o = focused_.Get()) focusCentre_ = CentreOf(*o);

    // A focused slider takes Left and Right for itself: a tenth of its range a press.
    if (GameObject* o = focused_.Get(); o && shownBefore)
        if (auto* slider = o->GetComponent<Slider>(); slider && slider->interactable)
            for (const auto& [key, step] : {std::pair{K::Left, -0.1f}, std::pair{K::Right, 0.1f}})
                if (Input::GetKeyDown(key)) {
                    Input::Consume(key);
                    slider->SetNormalizedValue(slider->normalizedValue() + step);
                }
    const struct {
        K key;
        Vec2 way;
    } moves[] = {{K::Up, {0, 1}}, {K::Down, {0, -1}}, {K::Left, {-1, 0}}, {K::Right, {1, 0}}};
    for (const auto& m : moves) {
        if (!Input::GetKeyDown(m.key)) continue;
        Input::Consume(m.key);
        // The first key after the mouse only shows where the focus is.
        if (!shownBefore || !focused_) continue;
        GameObject* best = nullptr;
        float bestScore = 0;
        for (GameObject* b : reach) {
            const Vec2 d = CentreOf(*b) - focusCentre_;
            const float along = glm::dot(d, m.way);
            if (b == focused_.Get() || along <= 1) continue;
            // Straight ahead first: what lies off to the side counts more than what lies further on.
            const float score = along + 2 * std::abs(glm::dot(d, Vec2(m.way.y, -m.way.x)));
            if (!best || score < bestScore) best = b, bestScore = score;
        }
        if (best) {
            focused_ = best;
            focusCentre_ = CentreOf(*best);
        }
    }
    for (K press : {K::Return, K::Space}) {
        if (!Input::GetKeyDown(press)) continue;
        Input::Consume(press);
        // Pressed as a finger would: the tap is delivered with the next frame's pointers.
        if (GameObject* o = focused_.Get()) Click(CentreOf(*o), kFocusPointerId);
        return;
    }
    for (K back : {K::Escape, K::Pause}) {
        if (!Input::GetKeyDown(back)) continue;
        Input::Consume(back);
        if (GameObject* o = scope->cancelButton.Get(); o && o->activeInHierarchy()) Click(CentreOf(*o), kFocusPointerId);
        return;
    }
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
    Navigate();
}

void EventSystem::Down(int pointerId, const Vec2& position) {
    // A second down without an up (a lost release) ends the first press where it is.
    // (Its place is copied: Up erases the entry the reference would point into.)
    if (auto it = pointers_.find(pointerId); it != pointers_.end()) {
        const Vec2 where = it->second.data.position;
        Up(pointerId, where);
    }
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
    // No hit test while dragging: no drag handler asks what lies under the pointer, and the stick is
    // dragged every frame of play (a hit test walks every canvas).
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
    scope_ = {};
    focused_ = {};
}

} // namespace gm
