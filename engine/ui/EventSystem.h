#pragma once
// Routes pointers to the user interface. The platform (window, bot, tests) reports pointers by id and
// screen position; the events queue up and are delivered in the frame's input phase, first thing in
// the frame. Delivery, per pointer id:
//   down - to the topmost raycast-target graphic under the pointer (IPointerDownHandler), found among
//          the overlay canvases: a higher sortingOrder first, then the later node in hierarchy order
//          (later siblings and children draw over earlier ones);
//   move - while down, OnDrag to the node that had a drag handler under the pointer when it went down;
//   up   - OnPointerUp to the node that took the down, then OnPointerClick when the pointer is lifted
//          over the same click handler it went down on.
// A node that is destroyed or deactivated in between gets nothing more.
//
// After the pointers, the keys: while a panel marked with a FocusScope is open, one of its buttons
// holds the focus (see FocusScope.h). The focus is drawn only while the keys or the pad were used
// last (Input::lastDevice); a pointer hides it again, and the next key shows it where it was.
#include <deque>
#include <map>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/ui/PointerEvents.h"

namespace gm {

class Scene;
class GameObject;
class Button;
class Canvas;
class FocusScope;

class EventSystem : public SceneService {
public:
    explicit EventSystem(Scene& scene) : scene_(&scene) {}

    // The active scene's event system (made on first use); null when no scene is active.
    static EventSystem* current();

    void PointerDown(int pointerId, const Vec2& position) { Queue(Kind::Down, pointerId, position); }
    void PointerMove(int pointerId, const Vec2& position) { Queue(Kind::Move, pointerId, position); }
    void PointerUp(int pointerId, const Vec2& position) { Queue(Kind::Up, pointerId, position); }
    // A tap: down and up at one point.
    void Click(const Vec2& position, int pointerId = 0) {
        PointerDown(pointerId, position);
        PointerUp(pointerId, position);
    }

    // Delivers the queued events now (the input phase does this every frame).
    void ProcessInput();

    // The topmost raycast-target graphic's node under a screen point, or null.
    GameObject* Raycast(const Vec2& screenPoint) const;
    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) != 0; }

    // The pointer id of the taps Return and Escape make on the focused button.
    static constexpr int kFocusPointerId = 90;
    // What holds the focus (null when no panel takes the keys): a node a tap would press, and whether
    // the focus is drawn.
    GameObject* focused() const;
    bool focusShown() const { return focusShown_ && focused(); }
    // The open panel that takes the keys: the topmost live FocusScope, or null.
    FocusScope* TopFocusScope() const;

    void RunPhase(ScenePhase phase) override;
    void OnSceneUnloading() override;

private:
    enum class Kind { Down, Move, Up };
    struct Queued {
        Kind kind;
        int pointerId;
        Vec2 position;
    };
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> dragTarget;
        Ref<GameObject> upTarget;
        Ref<GameObject> clickTarget;
    };

    void Queue(Kind kind, int pointerId, const Vec2& position) { queue_.push_back({kind, pointerId, position}); }
    void Down(int pointerId, const Vec2& position);
    void Move(int pointerId, const Vec2& position);
    void Up(int pointerId, const Vec2& position);
    std::vector<Canvas*> CanvasesTopFirst() const;
    void CollectPressable(const FocusScope& scope, GameObject& node, std::vector<GameObject*>& out, int depth) const;
    void Navigate();

    Scene* scene_;
    std::deque<Queued> queue_;
    std::map<int, Pointer> pointers_;
    Ref<FocusScope> scope_;
    Ref<GameObject> focused_;
    Vec2 focusCentre_{0};
    bool focusShown_ = false;
};

} // namespace gm
