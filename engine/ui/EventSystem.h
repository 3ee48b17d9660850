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
#include <deque>
#include <map>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/ui/PointerEvents.h"

namespace gm {

class Scene;
class GameObject;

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

    Scene* scene_;
    std::deque<Queued> queue_;
    std::map<int, Pointer> pointers_;
};

} // namespace gm
